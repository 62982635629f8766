/*
 * Switches an enemy between its living and its dead look. Enemy calls Death with the last hit as
 * it dies. OnEnable undoes what Death changed in the animators and materials, so a reused enemy
 * looks alive again.
 */
#include "world/EnemyAnimatorController.h"

#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "engine/render/Renderer.h"
#include "world/RagdollControl.h"

namespace freefall {

void EnemyAnimatorController::OnEnable() {
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetFloat(FALL_SPEED,
                           engine::Random::Shared().Range(_fallSpeedBounds.x, _fallSpeedBounds.y));
        animator->SetEnabled(true);
    }
    if (engine::Animator* shapes = _blendShapesAnimator.Get()) {
        shapes->SetBool(HAS_BEARD, _beard);
        shapes->SetBool(BS_DEAD, false);
    }
    SetMaterials(_originalMat, _originalBackpackMat);
}

void EnemyAnimatorController::Death(const HitData& hitData) {
    // Stopped first, or the animation could go on posing the bones that the ragdoll is to move.
    if (engine::Animator* animator = _animator.Get()) animator->SetEnabled(false);
    if (RagdollControl* ragdoll = _ragdollControl.Get()) {
        ragdoll->ActivateRagdoll();
        ragdoll->AddForce(hitData.Impulse, hitData.Position);
    }
    SetMaterials(_deadMat, _deadBackpackMat);
    if (engine::Animator* shapes = _blendShapesAnimator.Get()) shapes->SetBool(BS_DEAD, true);
}

// A template with a dead material needs the original set too, since the dead one would otherwise
// stay on after reuse.
void EnemyAnimatorController::SetMaterials(const std::shared_ptr<engine::Material>& body,
                                           const std::shared_ptr<engine::Material>& backpack) {
    // An unset material leaves what the renderer shows, so a template without a dead look keeps its own.
    if (body) {
        for (const engine::Ref<engine::Renderer>& renderer : _renderers) {
            if (renderer) renderer->SetSharedMaterial(body);
        }
    }
    if (backpack && _backpackRenderer) _backpackRenderer->SetSharedMaterial(backpack);
}

}  // namespace freefall
