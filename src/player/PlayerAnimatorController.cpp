/*
 * Passes the player's events on to its animators, aim rigs, ragdoll and effects, each skipped when
 * absent. Parts on the same object are looked up once and cached; the others are authored
 * references. Death and OpenParachute leave a flag behind, and OnEnable uses those flags to undo
 * the animator changes when the object is used again.
 */
#include "player/PlayerAnimatorController.h"

#include "engine/SceneObject.h"
#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "player/IkAimAt.h"
#include "player/IkLookAt.h"
#include "world/RagdollControl.h"

namespace freefall {

engine::Animator* PlayerAnimatorController::BodyAnimator() {
    // The flag, not the reference, records that the lookup was done, so a missing animator is not
    // searched for on every call. One added after the first call is therefore not found. AimIk and
    // LookIk work the same way.
    if (!_animatorLookedUp) {
        _animatorLookedUp = true;
        _animator = GetComponent<engine::Animator>();
    }
    return _animator.Get();
}

IkAimAt* PlayerAnimatorController::AimIk() {
    if (!_ikAimAtLookedUp) {
        _ikAimAtLookedUp = true;
        _ikAimAt = GetComponent<IkAimAt>();
    }
    return _ikAimAt.Get();
}

IkLookAt* PlayerAnimatorController::LookIk() {
    if (!_ikLookAtLookedUp) {
        _ikLookAtLookedUp = true;
        _ikLookAt = GetComponent<IkLookAt>();
    }
    return _ikLookAt.Get();
}

// On a first activation neither flag is set and nothing happens.
void PlayerAnimatorController::OnEnable() {
    if (_stoppedByDeath) {
        _stoppedByDeath = false;
        if (engine::Animator* animator = BodyAnimator()) animator->SetEnabled(true);
        if (engine::Animator* pistol = _pistolAnimator.Get()) pistol->SetEnabled(true);
    }
    if (_parachuteOpened) {
        _parachuteOpened = false;
        // Setting the controller again starts it over in its default (packed) state.
        if (engine::Animator* parachute = _parachuteAnimator.Get())
            parachute->SetController(parachute->Controller());
    }
}

void PlayerAnimatorController::SetAiming(bool aiming) {
    if (engine::Animator* animator = BodyAnimator()) animator->SetBool(AIMING, aiming);
}

// Player passes null here when it has no reticle, so `target` may be null.
void PlayerAnimatorController::AimAt(engine::SceneObject* target) {
    if (IkAimAt* aim = AimIk()) aim->AimAt(target);
    if (IkLookAt* look = LookIk()) {
        look->ForceWatchTarget(target);
        look->SetIsEnabled(true);
    }
}

void PlayerAnimatorController::StopAimAt() {
    if (IkAimAt* aim = AimIk()) aim->StopAim();
    if (IkLookAt* look = LookIk()) {
        look->ClearWatchTargets();
        look->SetIsEnabled(false);
    }
}

void PlayerAnimatorController::Shoot() {
    if (engine::Animator* animator = BodyAnimator()) animator->SetTrigger(SHOOT);
    if (engine::Animator* pistol = _pistolAnimator.Get()) pistol->SetTrigger(SHOOT);
}

void PlayerAnimatorController::OpenParachute() {
    _parachuteOpened = true;
    if (engine::Animator* parachute = _parachuteAnimator.Get()) parachute->SetTrigger(PARACHUTE_ON);
    if (engine::ParticleSystem* fx = _parachuteFx.Get()) fx->Play();
}

void PlayerAnimatorController::Death(const HitData& hitData) {
    _stoppedByDeath = true;
    // The animators stop first, so that they do not go on posing the body while the ragdoll moves
    // it.
    if (engine::Animator* animator = BodyAnimator()) animator->SetEnabled(false);
    if (engine::Animator* pistol = _pistolAnimator.Get()) pistol->SetEnabled(false);
    if (RagdollControl* ragdoll = _ragdollControl.Get()) {
        // Activated before the push, so the force meets a ragdoll that is already in play.
        ragdoll->ActivateRagdoll();
        ragdoll->AddForce(hitData.Impulse, hitData.Position);
    }
    if (engine::ParticleSystem* fx = _deathHitFx.Get()) fx->Play();
}

}  // namespace freefall
