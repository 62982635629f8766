#pragma once
// The player's thin front to its looks: the body and pistol animators, the aim and
// look-at rigs, the ragdoll and death hit effect, and the parachute.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "player/HitData.h"

namespace engine {
class Animator;
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace freefall {

class IkAimAt;
class IkLookAt;
class RagdollControl;

class PlayerAnimatorController : public engine::Component {
public:
    // Animator parameters.
    static constexpr const char* AIMING = "Aiming";    // bool, body
    static constexpr const char* SHOOT = "Shoot";      // trigger, body and pistol
    static constexpr const char* PARACHUTE_ON = "On";  // trigger, parachute

    // Authored.
    engine::Ref<engine::Animator> _pistolAnimator;
    engine::Ref<RagdollControl> _ragdollControl;
    engine::Ref<engine::ParticleSystem> _deathHitFx;
    engine::Ref<engine::Animator> _parachuteAnimator;
    engine::Ref<engine::ParticleSystem> _parachuteFx;

    // Sets "Aiming" on the body animator.
    void SetAiming(bool aiming);
    // Turns the gun arm and the head towards `target`.
    void AimAt(engine::SceneObject* target);
    void StopAimAt();
    // Fires "Shoot" on the body and the pistol: once per shot.
    void Shoot();
    void OpenParachute();
    // Animators off, the body to its ragdoll pushed by the hit, the death effect.
    void Death(const HitData& hitData);

    // The object's own parts, fetched on first use (null when missing).
    engine::Animator* BodyAnimator();
    IkAimAt* AimIk();
    IkLookAt* LookIk();

protected:
    // A character handed out again after its death plays its animations again, with the
    // parachute packed.
    void OnEnable() override;

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<IkAimAt> _ikAimAt;
    engine::Ref<IkLookAt> _ikLookAt;
    bool _animatorLookedUp = false;
    bool _ikAimAtLookedUp = false;
    bool _ikLookAtLookedUp = false;
    bool _stoppedByDeath = false;
    bool _parachuteOpened = false;
};

}  // namespace freefall
