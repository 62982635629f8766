/*
 * Holds a camera rig on a named view and moves it between views along authored transitions.
 * Outside a transition, OnPhysicsStep places the rig on the current view at each step; during one,
 * TransitionTask does so and OnPhysicsStep stands back. _currentView already names the destination
 * once a transition is accepted. _transitionRun goes up whenever a transition starts or is cut
 * off, which lets a task notice after a callback that it is no longer the current one.
 */
#include "camera/CameraOperator.h"

#include <cmath>

#include "camera/QuaternionBlend.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/TimeTolerance.h"

namespace freefall {

void CameraOperator::OnStart() {
    // An index outside the list leaves the operator without a view. TransitionTo then finds no
    // transition to play, so ApplyView has to supply the first view.
    if (_startViewIndex >= 0 && static_cast<size_t>(_startViewIndex) < _views.size()) {
        _currentView = _views[static_cast<size_t>(_startViewIndex)];
        _hasCurrentView = true;
    }
}

void CameraOperator::OnDisable() {
    // A disabled operator moves nothing, so a running transition ends here (without its
    // callbacks); once back, the rig follows the view it was heading for.
    StopTask(_transitionTask);
    ++_transitionRun;
    _isTransitioning = false;
}

void CameraOperator::OnPhysicsStep() {
    if (_isTransitioning || !_hasCurrentView) return;
    Place(_currentView.AnchorPosition(), _currentView.ViewRotation());
}

void CameraOperator::TransitionTo(const std::string& viewName, Callback onBlind, Callback onEnd) {
    if (_hasCurrentView && viewName == _currentView.Name) {
        engine::Log::Info("Transition canceled, already in view {0}!", viewName);
        // The caller's blind-moment work (clearing the last wave) still has to happen.
        if (onBlind) onBlind();
        if (onEnd) onEnd();
        return;
    }
    const View* target = GetView(viewName);
    if (target == nullptr) {
        engine::Log::Warning("Unable to find view with name {0}!", viewName);
        return;
    }
    // Must come before _currentView is overwritten, since the lookup uses it as the view being
    // left.
    const Transition* transition = GetTransition(*target);
    if (transition == nullptr) {
        engine::Log::Warning("Unable to find transition from {0} to {1}!",
                             _hasCurrentView ? _currentView.Name : std::string(), target->Name);
        return;
    }
    _currentView = *target;
    _hasCurrentView = true;
    StopTask(_transitionTask);
    const uint64_t run = ++_transitionRun;
    _transitionTask = StartTask(TransitionTask(*transition, std::move(onBlind), std::move(onEnd), run));
}

// Cuts to a view without a blend. Nothing moves here: the next physics step places the rig. The
// callbacks of a transition cut off this way no longer come.
void CameraOperator::ApplyView(const View& view) {
    StopTask(_transitionTask);
    ++_transitionRun;
    _isTransitioning = false;
    _currentView = view;
    _hasCurrentView = true;
}

const CameraOperator::View* CameraOperator::GetView(std::string_view name) const {
    for (const View& view : _views) {
        if (view.Name == name) return &view;
    }
    return nullptr;
}

// The first match in the table wins, so the order of the authored transitions matters when several
// fit.
const CameraOperator::Transition* CameraOperator::GetTransition(const View& to) const {
    if (!_hasCurrentView) return nullptr;
    for (const Transition& transition : _transitions) {
        if (transition.Match(_currentView, to)) return &transition;
    }
    return nullptr;
}

engine::Transform* CameraOperator::CamTransform() const {
    engine::Camera* camera = _camera.Get();
    return camera != nullptr ? &camera->GetTransform() : nullptr;
}

engine::Transform& CameraOperator::CamRig() const {
    return GetTransform();
}

// The rig takes the position and the camera only the rotation; without a camera the rig still
// moves.
void CameraOperator::Place(const engine::Vector3& rigPosition, const engine::Quaternion& cameraRotation) {
    CamRig().SetPosition(rigPosition);
    if (engine::Transform* camera = CamTransform()) camera->SetRotation(cameraRotation);
}

double CameraOperator::Now() const {
    // The transition advances with the physics steps, so it keeps their clock.
    return GetWorld().GetTime().PhysicsTime();
}

// The transition is taken by value: the authored table may change while it runs.
engine::Task CameraOperator::TransitionTask(Transition transition, Callback onBlind, Callback onEnd,
                                            uint64_t run) {
    const float duration = transition._duration;
    // The blind moment is a share of the duration: 0.5 of 2 seconds is 1 second in.
    const float blindAt = transition._blindSpotPercent * duration;

    _isTransitioning = true;
    const double start = Now();
    const engine::Vector3 startPosition = CamRig().Position();
    engine::Transform* camera = CamTransform();
    const engine::Quaternion startRotation =
        camera != nullptr ? camera->Rotation() : engine::Quaternion{1, 0, 0, 0};
    bool blindDone = false;

    for (;;) {
        const double elapsed = Now() - start;
        if (VelmoraTools::TimeReached(elapsed, duration)) break;
        const float t = static_cast<float>(elapsed / static_cast<double>(duration));
        // Read at each step, so the path bends towards an anchor that moves during the transition.
        const engine::Vector3 anchor = _currentView.AnchorPosition();
        // The offset comes on top of the blend: from 0 to 10 with a move value of 0.5, and an
        // offset of 4 at a curve value of 1, gives 5 + 4 = 9.
        const engine::Vector3 position = startPosition +
                                         (anchor - startPosition) * transition._moveCurve.Evaluate(t) +
                                         transition._offset * transition._offsetCurve.Evaluate(t);
        Place(position,
              BlendShortPath(startRotation, _currentView.ViewRotation(), transition._lookCurve.Evaluate(t)));
        if (!blindDone && VelmoraTools::TimeReached(elapsed, blindAt)) {
            blindDone = true;
            if (onBlind) onBlind();
            // The callback may itself have applied a view or started another transition. This task
            // must then leave the rig and _isTransitioning to its successor.
            if (run != _transitionRun) co_return;
        }
        co_await engine::NextPhysicsStep();
    }

    // Lands exactly on the view, even if the curves do not end at 1 or the offset curve at 0.
    Place(_currentView.AnchorPosition(), _currentView.ViewRotation());
    // A blind moment at or past the end still comes, just before the end.
    if (!blindDone) {
        if (onBlind) onBlind();
        if (run != _transitionRun) co_return;
    }
    // Cleared before onEnd, so a transition started from that callback does not have its flag
    // reset by this one.
    _isTransitioning = false;
    if (onEnd) onEnd();
}

}  // namespace freefall
