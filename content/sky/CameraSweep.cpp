/*
 * Drives a camera object from one operator view to another in a task that runs over several
 * frames. Play copies both views and starts the task, which places the camera once per frame until
 * the duration has passed and then exactly at the end. The views are copies, but their look
 * targets are read anew at each placement, so a target that moves is followed. If asked, the sweep
 * finally gives its pose to the game's operator.
 */
#include "content/sky/CameraSweep.h"

#include "camera/CameraOperator.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace freefall {

namespace {

// A view without a target looks one unit along world forward from the eye passed in, so its look
// point shifts with the sweep's offset, while a real target ignores the offset.
engine::Vector3 LookPoint(const CameraView& view, const engine::Vector3& from) {
    if (const engine::SceneObject* look = view.Look.Get()) return look->GetTransform().Position();
    return from + engine::Vec3::Forward;
}

}  // namespace

// Leaves `out` untouched on failure, whether the operator or the view is the one that is absent.
bool CameraSweep::Resolve(const std::string& name, CameraView& out) const {
    const CameraOperator* rig = _operator.Get();
    if (rig == nullptr) return false;
    const CameraView* view = name.empty() ? rig->CurrentView() : rig->GetView(name);
    if (view == nullptr) return false;
    out = *view;
    return true;
}

void CameraSweep::Play() {
    // Stopping first keeps two sweeps from moving the same camera. It also means that a Play with
    // an unknown view still ends the sweep that was running.
    StopTask(_sweeper);
    CameraView from;
    CameraView to;
    if (!Resolve(_fromView, from) || !Resolve(_toView, to)) {
        engine::Log::Warning(
            "[CameraSweep] {0}: no camera operator or no view '{1}' / '{2}'; the camera stays",
            Owner().Name(), _fromView, _toView);
        return;
    }
    _sweeper = StartTask(Sweeping(std::move(from), std::move(to)));
}

void CameraSweep::Place(const CameraView& from, const CameraView& to, float share) {
    const engine::Vector3 start = from.AnchorPosition() + _fromOffset;
    const engine::Vector3 end = to.AnchorPosition() + _toOffset;
    const float k = _curve.Evaluate(share);
    // Unclamped, so a curve may overshoot: at k = 1.1 the camera stands a tenth of the way past
    // the end.
    const engine::Vector3 position = engine::LerpUnclamped(start, end, k);
    // The camera keeps its eye on a point that slides between the two views' targets.
    const engine::Vector3 look = engine::LerpUnclamped(LookPoint(from, start), LookPoint(to, end), k);
    // A blend of two unit vectors is shorter than one, for example 0.71 halfway between two at
    // right angles, hence the normalizing.
    const engine::Vector3 up = engine::Normalized(engine::LerpUnclamped(from.RotationUp, to.RotationUp, k));
    engine::Transform& transform = Owner().GetTransform();
    transform.SetPosition(position);
    // With eye and look point closer than 0.0001 there is no direction to turn to, so the last
    // rotation stays.
    if (engine::SqrMagnitude(look - position) > 1e-8f)
        transform.SetRotation(engine::LookRotation(look - position, up));
}

// The views are taken by value because the task outlives Play, whose locals are gone by the second
// frame.
engine::Task CameraSweep::Sweeping(CameraView from, CameraView to) {
    const engine::Time& time = GetWorld().GetTime();
    const double start = time.GameTime();
    Place(from, to, 0.0f);
    while (_duration > 0.0f && time.GameTime() - start < _duration) {
        co_await engine::NextFrame();
        Place(from, to, engine::Clamp01(static_cast<float>((time.GameTime() - start) / _duration)));
    }
    // Needed when the duration is zero or less: the loop is then skipped and the camera goes
    // straight to the end.
    Place(from, to, 1.0f);
    if (_handOverAtEnd) HandOver(to);
}

void CameraSweep::HandOver(const CameraView& to) {
    CameraOperator* rig = _operator.Get();
    if (rig == nullptr) return;
    CameraView here;
    here.Name = HANDOVER_VIEW;
    // The handed-over view is anchored on this very object, so the object must outlive the sweep
    // for as long as the view is in use.
    here.Anchor = engine::Ref<engine::SceneObject>(&Owner());
    here.Look = to.Look;
    here.RotationUp = to.RotationUp;
    rig->ApplyView(here);
    // The operator places its rig at the next physics step; this frame already shows it.
    rig->CamRig().SetPosition(Owner().GetTransform().Position());
    if (engine::Transform* camera = rig->CamTransform()) camera->SetRotation(here.ViewRotation());
}

}  // namespace freefall
