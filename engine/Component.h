#pragma once
// Behaviour attached to a scene object. Every hook is optional; the world calls
// them in its fixed frame order. Components refer to other objects only through Ref.
#include <concepts>
#include <cstdint>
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

// The hooks called every frame or physics step; the world keeps a list for each.
enum class FrameHook : uint8_t { PhysicsStep, Update, LateFrame };
inline constexpr size_t FRAME_HOOK_COUNT = 3;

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
    static constexpr uint8_t Bit(FrameHook hook) {
        return static_cast<uint8_t>(1u << static_cast<unsigned>(hook));
    }
    static constexpr uint8_t ALL_FRAME_HOOKS = (1u << FRAME_HOOK_COUNT) - 1;
    bool Has(FrameHook hook) const { return (m_frameHooks & Bit(hook)) != 0; }
    // Which frame hooks T overrides. Naming T's hook from here works only while it is
    // Component's own (an override is protected or private in a class below), so any
    // override, including one of an intermediate base, counts.
    template <class T>
    static constexpr uint8_t OverriddenFrameHooks() {
        using Hook = void (Component::*)();
        uint8_t hooks = 0;
        if constexpr (!requires {
                          { &T::OnPhysicsStep } -> std::same_as<Hook>;
                      })
            hooks |= Bit(FrameHook::PhysicsStep);
        if constexpr (!requires {
                          { &T::OnUpdate } -> std::same_as<Hook>;
                      })
            hooks |= Bit(FrameHook::Update);
        if constexpr (!requires {
                          { &T::OnLateFrame } -> std::same_as<Hook>;
                      })
            hooks |= Bit(FrameHook::LateFrame);
        return hooks;
    }
    void ReportHookFailure(const char* hookName, const char* what) const;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    SceneObject* m_owner = nullptr;
    Cloner m_cloner = nullptr;
    std::vector<TaskRecord*> m_tasks;
    size_t m_liveIndex = 0;
    size_t m_frameHookIndex[FRAME_HOOK_COUNT] = {};  // places in the world's lists while live
    uint8_t m_frameHooks = ALL_FRAME_HOOKS;          // set from the type by AddComponent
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
