#pragma once
// The pooled stand-in for a character's piece at death: thrown off with a random spin
// when it is handed out, it shrinks away at the end of its life and goes back to the pool.
// Its Rigidbody goes on the template before this component, so that the throw finds
// the body in the physics world.
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace freefall {

class Pool;

class RagdollObjectPlaceholder : public engine::Component {
public:
    static constexpr float SCALE_OUT_TIME = 0.5f;
    static constexpr float FORCE_FACTOR = 100.0f;

    RagdollObjectPlaceholder() = default;
    // Copies authored fields only: the copy records its own scale and runs its own life.
    RagdollObjectPlaceholder(const RagdollObjectPlaceholder& other);

    float _lifetime = 10.0f;
    bool _useScaleOut = true;
    engine::AnimationCurve _scaleOutCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    bool _addForce = false;
    float _force = 1.0f;
    engine::Vector3 _bonusForce = engine::Vec3::Up;

    const engine::Vector3& OriginalScale() const { return _originalScale; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Rigidbody* Body();
    engine::Task Life();
    void GiveBack();

    engine::Vector3 _originalScale = engine::Vec3::One;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<Pool> _pool;
    engine::TaskHandle _lifeTask;
};

}  // namespace freefall
