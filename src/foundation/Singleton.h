#pragma once
// A scene component of which one instance is registered per class T (T derives
// from Singleton<T>). The class declares its behaviour with SINGLETON_ATTRIBUTE
// (see SingletonAttribute.h). Instance() finds or creates the registered one.
//
// Derived classes that override OnCreate or OnDestroy call Singleton<T>'s first.
// Quitting: once the application has been asked to quit (engine::Application),
// nothing is created any more, so shutdown code asking for a destroyed singleton
// gets null instead of a fresh object.
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "foundation/FullClassName.h"
#include "foundation/Liveness.h"
#include "foundation/SingletonAttribute.h"

namespace VelmoraTools::Core::DesignPatterns {

template <class T>
class Singleton : public engine::Component {
public:
    // The registered instance; when there is none, looks for one in the running
    // scenes and, if the class allows it, creates one. Can still be null.
    static T* Instance() {
        if (!IsAlive(_instance.Get())) InstantiateInternal(nullptr, nullptr, false);
        return Registered();
    }

    // Like Instance(), but a missing instance is always created (on `host` when given).
    static T* Instantiate(T* instance = nullptr, engine::SceneObject* host = nullptr) {
        return InstantiateInternal(instance, host, true);
    }

    // Destroys the registered instance's whole object, or only its component.
    // The registration is cleared when the instance is actually destroyed.
    static void Uninstantiate(bool destroyWholeObject) {
        T* registered = Registered();
        if (registered == nullptr) return;
        engine::World& world = registered->GetWorld();
        if (destroyWholeObject) {
            world.Destroy(registered->Owner());
        } else {
            world.Destroy(*registered);
        }
    }

    static bool IsApplicationQuitting() { return engine::Application::IsQuitRequested(); }

protected:
    static T* instance() { return Instance(); }

    virtual void OnInstantiate() {}
    virtual void OnUninstantiate() {}

    void OnCreate() override {
        if (_instance.Get() != static_cast<T*>(this))
            InstantiateInternal(static_cast<T*>(this), nullptr, false);
    }

    void OnDestroy() override {
        if (_instance.Get() == static_cast<T*>(this)) {
            OnUninstantiate();
            _instance.Reset();
        }
    }

private:
    static T* Registered() {
        T* registered = _instance.Get();
        return IsAlive(registered) ? registered : nullptr;
    }

    static void DestroyInstance(T& doomed, bool wholeObject) {
        if (wholeObject) {
            doomed.GetWorld().Destroy(doomed.Owner());
        } else {
            doomed.GetWorld().Destroy(doomed);
        }
    }

    static T* InstantiateInternal(T* instance, engine::SceneObject* host, bool forceCreate) {
        if (IsApplicationQuitting()) return Registered();
        constexpr SingletonAttribute attribute = SingletonAttributeOf<T>();
        constexpr bool wholeObject = attribute.Destroy() == DestroyMode::WholeObject;
        const bool candidateAlive = IsAlive(instance);

        if (T* registered = Registered()) {
            if (instance == registered) return registered;
            if (attribute.MultipleInstance() == MultipleInstanceMode::Ignore) {
                if (candidateAlive) DestroyInstance(*instance, wholeObject);
                return registered;
            }
            Uninstantiate(wholeObject);
        }

        // The newcomer that asked takes the place; otherwise the first one in the scenes.
        engine::World* world = instance != nullptr ? &instance->GetWorld()
                               : host != nullptr   ? &host->GetWorld()
                                                   : engine::World::Current();
        if (world == nullptr) {
            engine::Log::Error("[Singleton] {0}: no world to look in; nothing registered",
                               FullClassName<T>());
            return nullptr;
        }
        T* found = candidateAlive ? instance : nullptr;
        if (found == nullptr) {
            for (T* each : world->FindObjectsOfType<T>()) {
                if (IsAlive(each)) {
                    found = each;
                    break;
                }
            }
        }
        _instance = found;

        if (found == nullptr && (forceCreate || attribute.AutoCreate() == AutoCreateMode::Enable)) {
            engine::SceneObject& target = host != nullptr ? *host : world->CreateObject(FullClassName<T>());
            T& added = target.template AddComponent<T>();
            _instance = &added;
        }

        T* registered = Registered();
        if (attribute.SurviveSceneChange() == SurviveSceneChangeMode::Enable && registered != nullptr) {
            world->DontDestroyOnLoad(registered->Owner());
        }
        return registered;
    }

    static inline engine::Ref<T> _instance;
};

}  // namespace VelmoraTools::Core::DesignPatterns
