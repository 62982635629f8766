#pragma once
// Feeds a walking character's gait: every physics step the animator's "Move" takes the
// controller's move-speed fraction, and the feet search a radius shaped by it, so a
// running character's feet reach further for the ground than a standing one's.
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/animation/Animator.h"
#include "player/IkFeetGrounded.h"
#include "player/MoveSpeedSource.h"

namespace freefall {

class IkRunAnimation : public engine::Component {
public:
    static constexpr const char* MOVE = "Move";

    engine::Ref<MoveSpeedSource> _controller;
    engine::Ref<IkFeetGrounded> _ikFeetGrounded;
    // The feet's radius factor by move-speed fraction.
    engine::AnimationCurve _feetGroundedCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);

    engine::Animator* GetAnimator() const { return _animator.Get(); }

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    engine::Ref<engine::Animator> _animator;
    bool _reportedNoController = false;
};

}  // namespace freefall
