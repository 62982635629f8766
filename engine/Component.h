#pragma once
// Behaviour attached to a scene object. Every hook is optional; the world calls
// them in its fixed frame order. Components refer to other objects only through Ref.
#include <exception>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component();
    // Copies authored state; the copy belongs to no object and runs no task yet.
    Component(const Component& other);
    ~Component() override;

    SceneObject& Owner() const { return *m_owner; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, created and on an object that is active in a running scene.
    bool IsActiveAndEnabled() const { return m_live; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Runs `task` up to its first wait and keeps it with this component. Only an
    // active object can run tasks; they all end when it is deactivated or destroyed.
    TaskHandle StartTask(Task task);
    void StopTask(TaskHandle& handle);
    void StopAllTasks();
    size_t RunningTaskCount() const { return m_tasks.size(); }

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnLateFrame() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class SceneObject;
    friend class ComponentHooks;

    // Runs a hook so that an exception from one component is logged and ends only
    // that call: the rest of the frame goes on, as nothing throws across subsystems.
    template <class Hook>
    void Guard(const char* hookName, Hook hook) {
        try {
            hook();
        } catch (const std::exception& error) {
            ReportHookFailure(hookName, error.what());
        } catch (...) {
            ReportHookFailure(hookName, "unknown error");
        }
    }
    void RunHook(void (Component::*hook)(), const char* hookName) {
        Guard(hookName, [this, hook] { (this->*hook)(); });
    }
    void ReportHookFailure(const char* hookName, const char* what) const;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    SceneObject* m_owner = nullptr;
    Cloner m_cloner = nullptr;
    std::vector<TaskRecord*> m_tasks;
    size_t m_liveIndex = 0;
    bool m_enabled = true;
    bool m_created = false;
    bool m_started = false;
    bool m_live = false;
    bool m_pendingStart = false;
};

// Lets engine subsystems (physics contacts, for one) call the protected hooks.
class ComponentHooks {
public:
    static void TriggerEnter(Component& component, Collider& other) {
        component.Guard("OnTriggerEnter", [&] { component.OnTriggerEnter(other); });
    }
    static void TriggerExit(Component& component, Collider& other) {
        component.Guard("OnTriggerExit", [&] { component.OnTriggerExit(other); });
    }
    static void CollisionEnter(Component& component, Collision& collision) {
        component.Guard("OnCollisionEnter", [&] { component.OnCollisionEnter(collision); });
    }
};

}  // namespace engine

#include "engine/SceneObject.h"
