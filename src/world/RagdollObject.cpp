/*
 * Keeps a loose piece of a character frozen and without collisions until Activate, which takes one
 * of two ways. Either a pooled placeholder is put at the piece's pose and the piece is hidden, or
 * the piece is detached, given to physics and left to the Life coroutine. Life runs the colour
 * change, the remaining wait and the pop-out one after another within a single time budget, then
 * destroys the piece.
 */
#include "world/RagdollObject.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/Pool.h"

namespace freefall {

RagdollObject::RagdollObject(const RagdollObject& other)
    : engine::Component(other),
      _changeColor(other._changeColor),
      _renderers(other._renderers),
      _activatedColor(other._activatedColor),
      _changeColorDuration(other._changeColorDuration),
      _usePopOut(other._usePopOut),
      _popOutCurve(other._popOutCurve),
      _popOutDuration(other._popOutDuration),
      _usePlaceHolder(other._usePlaceHolder),
      _placeholder(other._placeholder) {}

// Looked up on first use and kept; while there is none, each call looks again.
engine::Rigidbody* RagdollObject::Body() {
    if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody>();
    return _rigidbody.Get();
}

Pool* RagdollObject::ThePool() {
    if (!_pool) _pool = Pool::Instance();
    return _pool.Get();
}

void RagdollObject::OnStart() {
    if (engine::Rigidbody* body = Body()) {
        body->SetDetectCollisions(false);
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
}

// `destroyIn` matters only to a detached piece. Infinity or NaN starts no countdown, so the piece
// stays.
void RagdollObject::Activate(float destroyIn) {
    if (_usePlaceHolder) {
        if (!_placeholder) {
            engine::Log::Error("RagdollObject '{0}': no placeholder template; the piece stays on",
                               Owner().Name());
            return;
        }
        Pool* pool = ThePool();
        if (pool == nullptr) {
            engine::Log::Error(
                "RagdollObject '{0}': no pool in the scene for its placeholder; the piece stays on",
                Owner().Name());
            return;
        }
        const engine::Transform& transform = GetTransform();
        pool->Create(*_placeholder, transform.Position(), transform.Rotation());
        // Switched off, not destroyed: RagdollControl::OnEnable turns its pieces on again for the
        // next life.
        Owner().SetActive(false);
        return;
    }
    // Without a parent the piece no longer moves with the character, and its body alone carries
    // it.
    Owner().SetParent(nullptr, true);
    if (engine::Rigidbody* body = Body()) {
        // Reverses the three settings OnStart made.
        body->SetDetectCollisions(true);
        body->SetKinematic(false);
        body->SetUseGravity(true);
    } else {
        engine::Log::Warning("RagdollObject '{0}': no Rigidbody; the detached piece cannot fall",
                             Owner().Name());
    }
    // Activating again starts the countdown afresh, and two of them must not run on the same
    // piece.
    StopTask(_lifeTask);
    if (std::isfinite(destroyIn)) _lifeTask = StartTask(Life(destroyIn));
}

// Colour change and pop-out are taken out of `seconds`: of 8 s, with 1 s of colour and 0.5 s of
// pop-out, 6.5 s are waited. If both together exceed `seconds`, the wait is dropped but they still
// run in full, so the piece outlives its time.
engine::Task RagdollObject::Life(float seconds) {
    float remaining = seconds;
    if (_changeColor) {
        co_await ChangeColor();
        remaining = std::max(0.0f, seconds - _changeColorDuration);
    }
    if (_usePopOut) remaining = std::max(0.0f, remaining - _popOutDuration);
    if (remaining > 0.0f) co_await engine::Wait(remaining);
    if (_usePopOut) co_await PopOut();
    // Detached pieces are not pooled: this one is gone for good.
    GetWorld().Destroy(Owner());
}

engine::Task RagdollObject::ChangeColor() {
    _notedColors.clear();
    for (const engine::Ref<engine::MeshRenderer>& renderer : _renderers) {
        // A missing renderer gets an entry too, so that _notedColors and _renderers keep the same
        // index.
        _notedColors.push_back(renderer ? renderer->GetMaterial().MainColor() : _activatedColor);
    }
    const double step = GetWorld().GetTime().PhysicsStepLength();
    for (double elapsed = 0.0; elapsed < _changeColorDuration; elapsed += step) {
        const float blend = engine::Clamp01(static_cast<float>(elapsed / _changeColorDuration));
        for (size_t i = 0; i < _renderers.size(); ++i) {
            // Mixed from the noted colour, not from the current one, which would make the change
            // speed up instead of running evenly.
            if (_renderers[i])
                _renderers[i]->GetMaterial().SetMainColor(glm::mix(_notedColors[i], _activatedColor, blend));
        }
        co_await engine::NextPhysicsStep();
    }
    // The loop ends short of a full blend, so the final colour is set here. With a duration of 0
    // the loop does not run and the colour changes at once.
    for (const engine::Ref<engine::MeshRenderer>& renderer : _renderers) {
        if (renderer) renderer->GetMaterial().SetMainColor(_activatedColor);
    }
}

engine::Task RagdollObject::PopOut() {
    engine::Transform& transform = GetTransform();
    const engine::Vector3 scale = transform.LocalScale();
    const double step = GetWorld().GetTime().PhysicsStepLength();
    for (double elapsed = 0.0; elapsed < _popOutDuration; elapsed += step) {
        // The curve is a factor on the scale the piece had when the pop-out began, so values above
        // 1 swell it first.
        transform.SetLocalScale(scale * _popOutCurve.Evaluate(static_cast<float>(elapsed / _popOutDuration)));
        co_await engine::NextPhysicsStep();
    }
    // Ends at nothing whatever the curve's last value is.
    transform.SetLocalScale(engine::Vec3::Zero);
}

}  // namespace freefall
