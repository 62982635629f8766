/*
 * Each physics step drops dead candidates, chooses one and, if it differs from the solver's
 * target, starts the Transitioning task. That task fades the weights out, swaps the target at zero
 * weight, fades in and then waits. Automatic choice is held back by _isTransitioning meanwhile,
 * while forced and cleared targets go straight to ChangeWatchTarget and replace a running task.
 */
#include "player/IkLookAt.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace freefall {

namespace {

// Physics time is a sum of fixed steps; this keeps 50 steps of 0.02 s equal to 1 s.
constexpr double STEP_TOLERANCE = 1e-9;

}  // namespace

void IkLookAt::OnCreate() {
    _isTransitioning = false;
    _lookAtIK = GetComponent<engine::LookAtIK>();
    if (!_lookAtIK) {
        engine::Log::Warning("IkLookAt on '{0}': no LookAtIK on the object; the head does not turn",
                             Owner().Name());
        // _lookAtIK stays null, which OnPhysicsStep and ChangeWatchTarget check before doing
        // anything.
        return;
    }
    _lookAtIK->SetLookAtWeight(1.0f);
    // Nothing is watched yet: the solver would otherwise bend the spine towards its
    // default look position.
    SetWeights({});
}

void IkLookAt::ForceWatchTarget(engine::SceneObject* target) {
    Refresh = false;
    ChangeWatchTarget(target);
}

void IkLookAt::ClearWatchTargets() {
    _watch.clear();
    ChangeWatchTarget(nullptr);
}

void IkLookAt::AddWatchTarget(engine::SceneObject* target) {
    if (target == nullptr) return;
    if (std::find(_watch.begin(), _watch.end(), target) != _watch.end()) return;
    _watch.emplace_back(target);
}

void IkLookAt::RemoveWatchTarget(engine::SceneObject* target) {
    // Only the list changes; if this was the current target, the next automatic choice fades it
    // out.
    std::erase_if(_watch, [target](const engine::Ref<engine::SceneObject>& watched) {
        return watched.Get() == target;
    });
}

void IkLookAt::SaveWatchGroup() {
    _savedWatchGroup = _watch;
}

void IkLookAt::LoadWatchGroup() {
    // Clearing also starts a fade to nothing, so a current target that is in the saved group is
    // let go too, and automatic choice can take it up again only after that transition.
    ClearWatchTargets();
    for (const engine::Ref<engine::SceneObject>& saved : _savedWatchGroup) AddWatchTarget(saved.Get());
}

void IkLookAt::RemoveFromSave(engine::SceneObject* target) {
    std::erase_if(_savedWatchGroup,
                  [target](const engine::Ref<engine::SceneObject>& saved) { return saved.Get() == target; });
}

void IkLookAt::OnPhysicsStep() {
    if (!Refresh || _isTransitioning || !_lookAtIK) return;
    std::erase_if(_watch, [](const engine::Ref<engine::SceneObject>& watched) { return !watched; });
    engine::SceneObject* chosen = _isEnabled ? ChooseWatchTarget() : nullptr;
    if (chosen == nullptr) {
        if (_lookAtIK->target) ChangeWatchTarget(nullptr);
    } else if (chosen != _lookAtIK->target.Get()) {
        ChangeWatchTarget(chosen);
    }
}

engine::SceneObject* IkLookAt::ChooseWatchTarget() const {
    const engine::Transform& self = GetTransform();
    const engine::Vector3 position = self.Position();
    const engine::Vector3 forward = self.Forward();
    engine::SceneObject* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const engine::Ref<engine::SceneObject>& watched : _watch) {
        if (!watched) continue;
        const engine::Vector3 offset = watched->GetTransform().Position() - position;
        // An offset of almost no length has no usable direction, so such a candidate skips the
        // angle test.
        const bool onTop = engine::SqrMagnitude(offset) < engine::EPSILON;
        if (!onTop && engine::Angle(forward, offset) > _watchMaxAngle) continue;
        // Squared distance on the ground plane, height ignored: an offset of (3, 10, 4) scores 25
        // and beats (0, 0, 6) with 36. On a tie the earlier entry in the list stays.
        const float horizontal = offset.x * offset.x + offset.z * offset.z;
        if (nearest == nullptr || horizontal < nearestDistance) {
            nearest = watched.Get();
            nearestDistance = horizontal;
        }
    }
    return nearest;
}

void IkLookAt::ChangeWatchTarget(engine::SceneObject* target) {
    StopTask(_transitioner);
    if (!_lookAtIK) return;
    _transitioner = StartTask(Transitioning(engine::Ref<engine::SceneObject>(target)));
}

engine::Task IkLookAt::Transitioning(engine::Ref<engine::SceneObject> target) {
    _isTransitioning = true;
    // Read from the solver rather than assumed full, so a transition that replaces a half-done
    // fade goes on from the weights it left.
    const Weights start{_lookAtIK->HeadWeight(), _lookAtIK->EyesWeight(), _lookAtIK->IKPositionWeight()};
    if (_lookAtIK->target) {
        co_await Fading(start, {});
        if (!_lookAtIK) co_return;
        _lookAtIK->target = nullptr;
    }
    SetWeights({});

    if (target) {
        _lookAtIK->target = target;
        co_await Fading({}, {_headWeight, _eyesWeight, 1.0f});
        if (!_lookAtIK) co_return;
        // Needed when the transition time is zero, as Fading then returns without setting any
        // weight; it also settles the weights if the curve does not end at 1.
        SetWeights({_headWeight, _eyesWeight, 1.0f});
    }
    // The flag stays up for one more transition time, which limits how often automatic choice can
    // switch. At 1 s, going from one target to another takes about 3 s in all.
    co_await engine::Wait(_transitionTime);
    _isTransitioning = false;
}

engine::Task IkLookAt::Fading(Weights from, Weights to) {
    const engine::Time& time = GetWorld().GetTime();
    const double duration = _transitionTime;
    const double start = time.PhysicsTime();
    for (double elapsed = 0.0; elapsed + STEP_TOLERANCE < duration;) {
        co_await engine::NextPhysicsStep();
        if (!_lookAtIK) co_return;
        elapsed = time.PhysicsTime() - start;
        // Capped at 1 because the last step may overshoot the duration. Halfway through with the
        // linear curve, a head weight fading from 1 to 0 is 0.5.
        const float progress = static_cast<float>(std::min(1.0, elapsed / duration));
        const float c = _transitionCurve.Evaluate(progress);
        SetWeights({engine::Lerp(from.head, to.head, c), engine::Lerp(from.eyes, to.eyes, c),
                    engine::Lerp(from.position, to.position, c)});
    }
}

void IkLookAt::SetWeights(const Weights& weights) {
    _lookAtIK->SetHeadWeight(weights.head);
    _lookAtIK->SetEyesWeight(weights.eyes);
    _lookAtIK->SetIKPositionWeight(weights.position);
}

}  // namespace freefall
