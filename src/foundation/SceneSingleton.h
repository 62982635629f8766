#pragma once
// The game's light one-per-class convention for scene components: a class-wide
// Instance() set when the engine creates the component, and Exists() while that
// component is alive (a destroyed one counts as absent).
//
//     class Pool : public SceneSingleton<Pool> { ... };                  // last one wins
//     class AudioController
//         : public SceneSingleton<AudioController, SceneSingletonForm::Guarded> {
//         bool SurvivesSceneChange() const override { return _dontDestroyOnLoad; }
//     };                                                                 // first one wins
//
// Derived OnCreate overrides call SceneSingleton's first. In the guarded form a
// newcomer that finds a live instance destroys its own object; check IsDuplicate()
// before doing further set-up in a derived OnCreate. A class that must derive from
// another component base names it as `Base`:
//
//     class Joystick : public SceneSingleton<Joystick, SceneSingletonForm::Plain, BaseTouchInput> {};
#include <concepts>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "foundation/Liveness.h"

namespace freefall {

enum class SceneSingletonForm { Plain, Guarded };

template <class C, SceneSingletonForm Form = SceneSingletonForm::Plain, class Base = engine::Component>
requires std::derived_from<Base, engine::Component>
class SceneSingleton : public Base {
public:
    static C* Instance() { return s_instance.Get(); }
    static bool Exists() { return VelmoraTools::IsAlive(s_instance.Get()); }

protected:
    SceneSingleton() = default;
    SceneSingleton(const SceneSingleton& other) : Base(other) {}

    // Guarded form only: whether the registered instance's object is kept across scene changes.
    virtual bool SurvivesSceneChange() const { return false; }
    bool IsDuplicate() const { return _duplicate; }

    void OnCreate() override {
        if constexpr (Form == SceneSingletonForm::Plain) {
            s_instance = static_cast<C*>(this);
        } else {
            if (Exists() && s_instance.Get() != static_cast<C*>(this)) {
                _duplicate = true;
                this->GetWorld().Destroy(this->Owner());
                return;
            }
            s_instance = static_cast<C*>(this);
            if (SurvivesSceneChange()) this->GetWorld().DontDestroyOnLoad(this->Owner());
        }
    }

private:
    static inline engine::Ref<C> s_instance;
    bool _duplicate = false;
};

}  // namespace freefall
