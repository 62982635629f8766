/*
 * Switches a character's bones between frozen and loose, and undoes a death when the character is
 * disabled. Prepare gathers bodies, colliders and rest poses once into lists that share one index;
 * OnStart, ActivateRagdoll and AddForce all call it, so a death that comes before OnStart still
 * finds them filled. ActivateRagdoll frees the bodies, while AddForce pushes them without freeing
 * them. Disappear hands over to a coroutine that moves the first body's bone, and OnDisable stops
 * it and restores pose, scale and flags for the next life.
 */
#include "world/RagdollControl.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RagdollRig.h"
#include "engine/physics/Rigidbody.h"
#include "world/RagdollObject.h"

namespace freefall {

void RagdollControl::TransformInfo::Save() {
    if (!_bone) return;
    const engine::Transform& transform = _bone->GetTransform();
    _localPosition = transform.LocalPosition();
    _localRotation = transform.LocalRotation();
    _localScale = transform.LocalScale();
}

// The pose is local, so the bone returns to its place relative to its parent wherever the
// character now stands.
void RagdollControl::TransformInfo::Reset() const {
    if (!_bone) return;
    engine::Transform& transform = _bone->GetTransform();
    transform.SetLocalPosition(_localPosition);
    transform.SetLocalRotation(_localRotation);
    transform.SetLocalScale(_localScale);
}

RagdollControl::RagdollControl(const RagdollControl& other)
    : engine::Component(other),
      _useGravity(other._useGravity),
      _rigidbodies(other._rigidbodies),
      _randomForce(other._randomForce),
      _randomJumpForce(other._randomJumpForce),
      _autoDisappear(other._autoDisappear),
      _disappearScaleCurve(other._disappearScaleCurve),
      _disappearShiftCurve(other._disappearShiftCurve),
      _ragdollObjects(other._ragdollObjects) {}

void RagdollControl::OnStart() {
    Prepare();
}

void RagdollControl::Prepare() {
    // Once per object, not once per life: gathering again at a later death would record whatever
    // pose the bones had then as the rest pose.
    if (_prepared) return;
    _prepared = true;
    // Bodies authored by hand take precedence over the rig's.
    if (_rigidbodies.empty()) {
        if (const auto* rig = GetComponent<engine::RagdollRig>()) _rigidbodies = rig->bodies;
    }
    // Every list runs parallel to the bodies, so a missing body is dropped from all of them.
    const auto missing = std::remove_if(_rigidbodies.begin(), _rigidbodies.end(),
                                        [](const engine::Ref<engine::Rigidbody>& body) { return !body; });
    // So far the kept bodies have been moved to the front in their old order, so the root stays
    // first. If the root itself is missing, the next body takes its place.
    if (missing != _rigidbodies.end()) {
        engine::Log::Warning("RagdollControl on '{0}': {1} of its bodies are missing; left out",
                             Owner().Name(), std::distance(missing, _rigidbodies.end()));
        _rigidbodies.erase(missing, _rigidbodies.end());
    }
    _colliders.clear();
    _transformInfos.clear();
    _colliders.reserve(_rigidbodies.size());
    _transformInfos.reserve(_rigidbodies.size());
    for (const engine::Ref<engine::Rigidbody>& body : _rigidbodies) {
        // Stored even when the body has no collider, because ActivateRagdoll looks colliders up by
        // the body's index.
        _colliders.emplace_back(body->GetComponent<engine::Collider>());
        body->SetKinematic(true);
        body->SetUseGravity(_useGravity);
        TransformInfo& info = _transformInfos.emplace_back();
        info._bone = &body->Owner();
        info.Save();
    }
}

void RagdollControl::MakeKinematic() {
    for (const engine::Ref<engine::Rigidbody>& body : _rigidbodies) {
        // Prepare dropped the missing bodies, but one may have been destroyed since.
        if (!body) continue;
        body->SetKinematic(true);
        body->SetUseGravity(_useGravity);
    }
}

void RagdollControl::OnEnable() {
    // Pieces hidden at the last death come back; a piece destroyed after it flew off does not.
    for (const engine::Ref<RagdollObject>& piece : _ragdollObjects) {
        if (piece) piece->Owner().SetActive(true);
    }
}

void RagdollControl::OnDisable() {
    // Has to come before the restoring below, or a disappearance still under way would go on
    // shrinking and moving the root bone.
    StopTask(_disappearTask);
    // Sets the character's own scale to 1, not to a saved value; the bones get theirs back from
    // _transformInfos.
    GetTransform().SetLocalScale(engine::Vec3::One);
    for (size_t i = 0; i < _transformInfos.size(); ++i) {
        _transformInfos[i].Reset();
        engine::Rigidbody* body = i < _rigidbodies.size() ? _rigidbodies[i].Get() : nullptr;
        // The bone's pose is already restored by now; a destroyed body just has no motion to
        // clear.
        if (body == nullptr) continue;
        body->SetVelocity(engine::Vec3::Zero);
        body->SetAngularVelocity(engine::Vec3::Zero);
        body->ResetInertiaTensor();
    }
    // A character handed out again starts a new life: frozen bones that may disappear again.
    if (_prepared) MakeKinematic();
    _disappears = false;
}

void RagdollControl::ActivateRagdoll() {
    Prepare();
    for (size_t i = 0; i < _rigidbodies.size(); ++i) {
        if (_rigidbodies[i]) _rigidbodies[i]->SetKinematic(false);
        // Indexed by the body's position without a bounds check, so _rigidbodies, though public,
        // must not grow once Prepare has run.
        if (engine::Collider* collider = _colliders[i].Get()) {
            collider->SetEnabled(true);
            collider->SetTrigger(false);
        }
    }
    for (const engine::Ref<RagdollObject>& piece : _ragdollObjects) {
        if (piece) piece->Activate(RAGDOLL_OBJECT_LIFETIME);
    }
    if (_autoDisappear) Disappear(DISAPPEAR_DELAY);
}

void RagdollControl::AddForce(float force, engine::Vector3 atPoint) {
    Prepare();
    engine::Random& random = engine::Random::Shared();
    for (const engine::Ref<engine::Rigidbody>& body : _rigidbodies) {
        const float strength = random.Range(_randomForce.x, _randomForce.y);
        // `atPoint` is this method's own copy and keeps the lowering from body to body: from
        // height 1, rolls of 0.25 and 0.5 give centres at 0.75 and then 0.25.
        atPoint.y -= random.Range(_randomJumpForce.x, _randomJumpForce.y);
        // A strength of 0.5 with `force` 2 gives 0.5 * 2 * 80 = 80.
        if (body) body->AddExplosionForce(strength * force * FORCE_MULTIPLIER, atPoint, FORCE_RADIUS);
    }
}

void RagdollControl::Disappear(float delay) {
    // The flag stays set after the disappearance has ended, until OnDisable clears it. A call
    // turned down below for being inactive leaves it clear, so it can be repeated.
    if (_disappears) return;
    if (!IsActiveAndEnabled()) {
        engine::Log::Warning("RagdollControl on '{0}': cannot disappear while inactive; skipped",
                             Owner().Name());
        return;
    }
    _disappears = true;
    _disappearTask = StartTask(Disappearing(delay));
}

engine::Task RagdollControl::Disappearing(float delay) {
    co_await engine::Wait(delay);
    // Tested after the wait, during which the root may have been destroyed. OnEndDisappear is
    // raised only by a run that gets to the end.
    if (_rigidbodies.empty() || !_rigidbodies.front()) {
        engine::Log::Warning("RagdollControl on '{0}': no root body to disappear with; skipped",
                             Owner().Name());
        co_return;
    }
    // Held by reference to the object, so that a root bone destroyed meanwhile ends the task.
    const engine::Ref<engine::SceneObject> rootBone(&_rigidbodies.front()->Owner());
    engine::Transform& root = rootBone->GetTransform();
    // Read now and not when Disappear was called, so the sinking starts from where the fall has
    // left the root.
    const engine::Vector3 startPosition = root.Position();
    const engine::Vector3 startScale = root.LocalScale();
    const engine::Vector3 endPosition = startPosition + engine::Vec3::Down * DISAPPEAR_SHIFT_DOWN;
    for (const engine::Ref<engine::Rigidbody>& body : _rigidbodies) {
        if (!body) continue;
        // Frozen again so that physics does not work against the positions set below.
        // MakeKinematic gives gravity back according to _useGravity when the character is
        // disabled.
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
    const engine::Time& time = GetWorld().GetTime();
    const double start = time.GameTime();
    for (double elapsed = 0.0; elapsed < DISAPPEAR_DURATION; elapsed = time.GameTime() - start) {
        const float u = static_cast<float>(elapsed / DISAPPEAR_DURATION);
        // The curve gives the share already lost, so 0 is full size and 1 is nothing. With the
        // default linear curves, 2.5 s of the 5 s leave the root at half size and 1 unit lower.
        root.SetLocalScale(startScale * (1.0f - engine::Clamp01(_disappearScaleCurve.Evaluate(u))));
        root.SetPosition(engine::LerpUnclamped(startPosition, endPosition,
                                               engine::Clamp01(_disappearShiftCurve.Evaluate(u))));
        co_await engine::NextFrame();
        if (!rootBone) co_return;
    }
    // The last frame falls short of the full duration and an authored curve need not end at 1, so
    // the end state is set outright.
    root.SetLocalScale(engine::Vec3::Zero);
    root.SetPosition(endPosition);
    OnEndDisappear.Invoke();
}

}  // namespace freefall
