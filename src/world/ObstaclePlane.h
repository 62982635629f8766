#pragma once
// One obstacle plane's course: it pops up small behind its spot, grows and slides there
// while a warning marker shows, then shoots away up and forward, shaking the camera the
// closer it passes the player, and hands itself back to the pool. Hit zones that touch
// its collider (tagged Tag) take a fatal hit.
#include <cstdint>
#include <string_view>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "player/ObstacleContact.h"

namespace engine {
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace freefall {

class CameraShaker;
class Player;
class Pool;
class WarningCanvas;

class ObstaclePlane : public engine::Component {
public:
    static constexpr std::string_view Tag = OBSTACLE_TAG;
    static constexpr float Impulse = OBSTACLE_IMPULSE;
    static constexpr float FORWARD = 10.0f;  // how far behind its spot the plane pops up
    static constexpr float END_SCALE = 1.5f;
    static constexpr float DISAPPEAR_TIME = 1.0f;
    static constexpr float DISAPPEAR_SPEED = 25.0f;
    static constexpr float SHAKE_DISTANCE = 15.0f;
    // Growth share after which the warning marker goes.
    static constexpr float WARNING_HIDE_AT = 0.6f;

    ObstaclePlane() = default;
    // Copies authored fields only.
    ObstaclePlane(const ObstaclePlane& other);

    // Authored.
    engine::Ref<engine::SceneObject> _scaleTransform;  // carries the visual
    float _scaleInTime = 2.0f;
    engine::AnimationCurve _scaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve _compensateCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve _disappearCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    float _startAltitude = -5.0f;
    float _endAltitude = 10.0f;
    engine::Ref<WarningCanvas> _warningCanvas;

    // After the plane has handed itself back to the pool.
    engine::Event<ObstaclePlane&> OnRemoved;
    // The plane has reached its spot and shoots away past the player.
    engine::Event<ObstaclePlane&> OnShootAway;
    // Stay where the exit ends instead of going back to the pool. Cleared on each activation.
    bool NoDestruction = false;

    // Share of the camera shake for a plane `squaredDistance` from the player.
    static float ShakeShare(float squaredDistance);
    engine::Rigidbody* Body();
    bool IsFlying() const { return _flight.IsRunning(); }
    const engine::Vector3& OriginalPosition() const { return _originalPosition; }

protected:
    void OnEnable() override;
    // Gives up its shake share and hides the marker, so nothing stays held by a plane
    // taken back mid-flight.
    void OnDisable() override;

private:
    engine::Task Flying();
    // Hands the shaker this plane's share for a plane at `planePosition`.
    void UpdateShake(const engine::Vector3& planePosition);
    void ReleaseShake();
    // By the body at the next physics step, or by the transform without one.
    void MoveTo(const engine::Vector3& position);
    int64_t ShakeId() const;

    engine::Vector3 _originalPosition{0.0f};
    engine::Ref<engine::Rigidbody> _body;
    engine::Ref<Player> _player;
    engine::Ref<CameraShaker> _shaker;
    engine::Ref<Pool> m_pool;
    engine::TaskHandle _flight;
};

}  // namespace freefall
