/*
 * Gives a thrown piece one timed life each time it is enabled. Enabling restores the recorded
 * scale, stops the body, optionally throws it and starts a fresh life task; disabling stops that
 * task. The scale is recorded once, so OnCreate has to run before the first OnEnable. The task
 * ends in GiveBack, which hands the owner to the pool or, without one, switches it off.
 */
#include "world/RagdollObjectPlaceholder.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/Pool.h"

namespace freefall {

RagdollObjectPlaceholder::RagdollObjectPlaceholder(const RagdollObjectPlaceholder& other)
    : engine::Component(other),
      _lifetime(other._lifetime),
      _useScaleOut(other._useScaleOut),
      _scaleOutCurve(other._scaleOutCurve),
      _addForce(other._addForce),
      _force(other._force),
      _bonusForce(other._bonusForce) {}

engine::Rigidbody* RagdollObjectPlaceholder::Body() {
    if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody>();
    return _rigidbody.Get();
}

void RagdollObjectPlaceholder::OnCreate() {
    _originalScale = GetTransform().LocalScale();
}

void RagdollObjectPlaceholder::OnEnable() {
    // The life before ended with the object shrunk, so a reused one would otherwise start tiny.
    if (_useScaleOut) GetTransform().SetLocalScale(_originalScale);
    engine::Rigidbody* body = Body();
    if (body != nullptr) {
        // The body may still carry motion from its last use, and the throw adds to whatever
        // velocity is there.
        body->SetVelocity(engine::Vec3::Zero);
        body->SetAngularVelocity(engine::Vec3::Zero);
        if (_addForce) {
            // A random throw, given a spin by pushing off the centre.
            engine::Random& random = engine::Random::Shared();
            const engine::Vector3 push = random.OnUnitSphere() * (_force * FORCE_FACTOR);
            // With _force 1 and the default upward bonus the offset's height runs from -0.2 to 0,
            // so the push lands level with the object's position or below it.
            const engine::Vector3 offset = (random.OnUnitSphere() - _bonusForce) * (_force * 0.1f);
            body->AddForceAtPosition(push, GetTransform().Position() + offset,
                                     engine::ForceMode::VelocityChange);
        }
    }
    StopTask(_lifeTask);
    _lifeTask = StartTask(Life());
}

void RagdollObjectPlaceholder::OnDisable() {
    StopTask(_lifeTask);
}

void RagdollObjectPlaceholder::GiveBack() {
    if (!_pool) _pool = Pool::Instance();
    if (!_pool) {
        engine::Log::Error("RagdollObjectPlaceholder '{0}': no pool to go back to; switched off",
                           Owner().Name());
        Owner().SetActive(false);
        return;
    }
    _pool->Remove(Owner());
}

engine::Task RagdollObjectPlaceholder::Life() {
    // The default 10 s wait 9.5 s and shrink for 0.5 s. A lifetime under 0.5 s waits 0 s but still
    // shrinks for the full 0.5 s.
    co_await engine::Wait(std::max(0.0f, _useScaleOut ? _lifetime - SCALE_OUT_TIME : _lifetime));
    if (_useScaleOut) {
        engine::Transform& transform = GetTransform();
        const engine::Vector3 scale = transform.LocalScale();
        const double step = GetWorld().GetTime().PhysicsStepLength();
        for (double elapsed = 0.0; elapsed < SCALE_OUT_TIME; elapsed += step) {
            // The factor 2 stretches 0 to 0.5 s over the curve's 0 to 1 and has to change with
            // SCALE_OUT_TIME. At 0.25 s the linear curve gives 0.5, which is half the starting
            // scale.
            const float shrink = _scaleOutCurve.Evaluate(static_cast<float>(elapsed * 2.0));
            transform.SetLocalScale(scale - scale * shrink);
            co_await engine::NextPhysicsStep();
        }
    }
    GiveBack();
}

}  // namespace freefall
