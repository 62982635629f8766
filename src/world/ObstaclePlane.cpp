/*
 * Flies a plane through one scripted pass, started anew by each OnEnable. Flying waits for the
 * pool's placement, brings the plane in from behind the centre while its visual grows and a
 * warning shows, fires OnShootAway, then sends it up and away. Along the way UpdateShake feeds the
 * camera shaker a strength based on the player's distance, under an id of this plane's own. The
 * pass ends with the copy back in the pool, unless NoDestruction is set; OnDisable clears the
 * shake and the warning if it is cut short.
 */
#include "world/ObstaclePlane.h"

#include "camera/CameraOperator.h"
#include "camera/CameraShaker.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/Pool.h"
#include "game/LevelInfo.h"
#include "game/WarningCanvas.h"
#include "player/Player.h"

namespace freefall {

// The cached body, player and shaker are left out: the copy finds its own body on first use, and
// Flying looks up the other two on each flight.
ObstaclePlane::ObstaclePlane(const ObstaclePlane& other)
    : engine::Component(other),
      _scaleTransform(other._scaleTransform),
      _scaleInTime(other._scaleInTime),
      _scaleCurve(other._scaleCurve),
      _compensateCurve(other._compensateCurve),
      _disappearCurve(other._disappearCurve),
      _startAltitude(other._startAltitude),
      _endAltitude(other._endAltitude),
      _warningCanvas(other._warningCanvas) {}

// Takes the distance already squared, which saves a root. Half of SHAKE_DISTANCE gives 1 - 0.25 =
// 0.75; at the full distance and beyond, the share is 0.
float ObstaclePlane::ShakeShare(float squaredDistance) {
    return engine::Clamp01(1.0f - squaredDistance / (SHAKE_DISTANCE * SHAKE_DISTANCE));
}

engine::Rigidbody* ObstaclePlane::Body() {
    if (!_body) _body = GetComponent<engine::Rigidbody>();
    return _body.Get();
}

// Setting and releasing the strength must use the same id, or a release would miss the share this
// plane set.
int64_t ObstaclePlane::ShakeId() const {
    return static_cast<int64_t>(Owner().InstanceId());
}

void ObstaclePlane::OnEnable() {
    StopTask(_flight);
    // A reused copy starts a fresh life: a freeze asked of its previous flight is gone.
    NoDestruction = false;
    // The visual is shrunk to nothing at once, so the plane does not show in the frame before
    // Flying has positioned it.
    if (engine::SceneObject* visual = _scaleTransform.Get())
        visual->GetTransform().SetLocalScale(engine::Vec3::Zero);
    _flight = StartTask(Flying());
}

void ObstaclePlane::OnDisable() {
    StopTask(_flight);
    // Stopping the task skips the clean-up at the end of Flying, so the shake and the warning have
    // to be cleared here.
    ReleaseShake();
    if (WarningCanvas* warning = _warningCanvas.Get(); warning != nullptr && warning->IsShowing())
        warning->Hide();
}

void ObstaclePlane::ReleaseShake() {
    if (CameraShaker* shaker = _shaker.Get()) shaker->SetPercentStrenght(0.0f, ShakeId());
}

void ObstaclePlane::UpdateShake(const engine::Vector3& planePosition) {
    CameraShaker* shaker = _shaker.Get();
    if (shaker == nullptr) return;
    const Player* player = _player.Get();
    // Without a player there is no distance to measure, so the strength drops to zero instead of
    // keeping its last value.
    if (player == nullptr) {
        shaker->SetPercentStrenght(0.0f, ShakeId());
        return;
    }
    const engine::Vector3 offset = player->GetTransform().Position() - planePosition;
    shaker->SetPercentStrenght(ShakeShare(engine::SqrMagnitude(offset)), ShakeId());
}

void ObstaclePlane::MoveTo(const engine::Vector3& position) {
    if (engine::Rigidbody* body = Body()) {
        body->MovePosition(position);
    } else {
        GetTransform().SetPosition(position);
    }
}

engine::Task ObstaclePlane::Flying() {
    // The pool places a copy only after activating it: the spawn pose is there next frame.
    co_await engine::NextFrame();

    engine::Transform& transform = GetTransform();
    const engine::Vector3 spawn = transform.Position();
    _originalPosition = engine::Vector3{spawn.x, _startAltitude, spawn.z};
    // Only the authored x and z count: every plane rises through the same height band.
    const engine::Vector3 centre{0.0f, _startAltitude, 0.0f};
    transform.SetPosition(centre);
    const engine::Vector3 forward = transform.Forward();
    const engine::Vector3 popUp = centre - forward * FORWARD;
    // _endAltitude is a rise on top of _startAltitude, not a world height: a start of -50 and an
    // end of 60 put the spot at y 10.
    const engine::Vector3 spot = _originalPosition + engine::Vec3::Up * _endAltitude;
    transform.SetPosition(popUp);

    _player = LevelInfo::Exists() ? LevelInfo::Instance()->_player.Get() : nullptr;
    _shaker = CameraOperator::Exists() ? CameraOperator::Instance()->Shaker() : nullptr;
    if (CameraShaker* shaker = _shaker.Get()) {
        shaker->SetPercentStrenght(0.0f, ShakeId());
        shaker->Play();
    }
    WarningCanvas* warning = _warningCanvas.Get();
    if (warning != nullptr) warning->Show();

    engine::Transform* visual = _scaleTransform ? &_scaleTransform->GetTransform() : nullptr;
    const double step = GetWorld().GetTime().PhysicsStepLength();

    // A _scaleInTime of zero skips the loop, and with it the division. Otherwise t stops short of
    // 1: a time of 1 with steps of 0.25 gives 0, 0.25, 0.5 and 0.75, which is why the final scale
    // and position are set after the loop.
    for (double elapsed = 0.0; elapsed < _scaleInTime; elapsed += step) {
        const float t = static_cast<float>(elapsed / _scaleInTime);
        if (visual != nullptr)
            visual->SetLocalScale(engine::Vector3{END_SCALE * engine::Clamp01(_scaleCurve.Evaluate(t))});
        const engine::Vector3 position =
            engine::Lerp(popUp, spot, engine::Clamp01(_compensateCurve.Evaluate(t)));
        MoveTo(position);
        UpdateShake(position);
        if (t >= WARNING_HIDE_AT && warning != nullptr && warning->IsShowing()) warning->Hide();
        co_await engine::NextPhysicsStep();
    }

    if (visual != nullptr) visual->SetLocalScale(engine::Vector3{END_SCALE});
    if (warning != nullptr && warning->IsShowing()) warning->Hide();
    MoveTo(spot);
    OnShootAway.Invoke(*this);
    // This is not a unit vector: with a level heading its length is 1.25, so the plane covers 1.25
    // times the distance computed below.
    const engine::Vector3 away = engine::Vec3::Up + forward * 0.75f;
    engine::Vector3 position = spot;
    for (double elapsed = 0.0; elapsed < DISAPPEAR_TIME; elapsed += step) {
        // The curve scales speed, not position, and is read in seconds rather than as a 0 to 1
        // share. At a value of 0.5 and a step of 0.02, the distance is 0.01 times DISAPPEAR_SPEED.
        const float distance = _disappearCurve.Evaluate(static_cast<float>(elapsed)) * DISAPPEAR_SPEED *
                               static_cast<float>(step);
        position += away * distance;
        MoveTo(position);
        UpdateShake(position);
        co_await engine::NextPhysicsStep();
    }

    // Released before the NoDestruction check, so a plane that is kept does not go on shaking the
    // camera.
    ReleaseShake();
    // A kept plane stays active where its flight ended, and OnRemoved is not fired for it.
    if (NoDestruction) co_return;

    transform.SetPosition(_originalPosition);
    if (visual != nullptr) visual->SetLocalScale(engine::Vec3::Zero);
    if (!m_pool) m_pool = Pool::Instance();
    if (Pool* pool = m_pool.Get()) {
        pool->Remove(Owner());
    } else {
        engine::Log::Error("ObstaclePlane '{0}': no pool to go back to; switched off", Owner().Name());
        Owner().SetActive(false);
    }
    OnRemoved.Invoke(*this);
}

}  // namespace freefall
