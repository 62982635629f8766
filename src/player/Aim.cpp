/*
 * Turns pointer movement into reticle movement and, on each physics step, tests whether the line
 * from the main camera through the reticle meets a hit zone. SetIsEnabled switches aiming itself,
 * while OnEnable and OnDisable take up and drop the pointer subscription as the component comes
 * and goes; _subscribed keeps these two paths from adding the handler twice. CheckTarget stores
 * the hit point before SetHasTarget hands it to the listeners, so that order matters. The colour
 * fade and the hit flash are tasks with one handle each, and a new one stops the one before it.
 */
#include "player/Aim.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/Liveness.h"
#include "input/World.h"
#include "player/Hitbox.h"

namespace freefall {

using engine::Vector3;

// An authored field added to the class has to be added to this list as well, or copies silently
// fall back to its in-class default.
Aim::Aim(const Aim& other)
    : engine::Component(other),
      _aimMask(other._aimMask),
      _clampXratioed(other._clampXratioed),
      _clampY(other._clampY),
      _factor(other._factor),
      _ignoreColliders(other._ignoreColliders),
      _defaultColor(other._defaultColor),
      _targetColor(other._targetColor),
      _aimSprite(other._aimSprite),
      _hitSprite(other._hitSprite) {}

void Aim::OnCreate() {
    SetClampToRatio();
    _originalPosition = GetTransform().LocalPosition();
    // The first SetIsEnabled(true) moves the reticle to this position, so without a starting value
    // it would jump to the local origin.
    _lastAimPosition = _originalPosition;
    if (engine::SpriteRenderer* sprite = _aimSprite.Get()) sprite->SetEnabled(false);
    if (engine::SpriteRenderer* sprite = _hitSprite.Get()) sprite->SetEnabled(false);
    SetSpritesColor(_defaultColor);
    ResetAim();
}

// On a screen 1000 wide and 2000 high the ratio is 2; if the curve gives 2.5 there, x may run from
// -2.5 to 2.5. A width of zero counts as a square screen. This runs once, at creation, so a later
// change of screen shape leaves the box as it is.
void Aim::SetClampToRatio() {
    const float width = static_cast<float>(engine::Screen::Width());
    const float ratio = width > 0.0f ? static_cast<float>(engine::Screen::Height()) / width : 1.0f;
    const float x = _clampXratioed.Evaluate(ratio);
    _clampX = engine::Vector2(-x, x);
}

void Aim::ResetAim() {
    GetTransform().SetLocalPosition(_originalPosition);
}

void Aim::SetIsEnabled(bool enabled) {
    if (enabled == _isEnabled) return;
    _isEnabled = enabled;
    if (enabled) {
        Subscribe();
        GetTransform().SetLocalPosition(_lastAimPosition);
    } else {
        _lastAimPosition = GetTransform().LocalPosition();
        Unsubscribe();
        // Raised while _hasTarget is still true, so a listener that asks HasTarget() here gets the
        // old answer.
        if (_hasTarget) OnEndTargeting.Invoke();
    }
    // Cleared directly rather than through SetHasTarget, which would start a fade; here the colour
    // is put back at once.
    _hasTarget = false;
    StopTask(_colorer);
    // A stopped flash never reaches its own switch-off, so the marker has to be hidden by hand
    // below.
    StopTask(_hitDisplayer);
    if (engine::SpriteRenderer* sprite = _aimSprite.Get()) sprite->SetEnabled(enabled);
    if (engine::SpriteRenderer* sprite = _hitSprite.Get()) sprite->SetEnabled(false);
    SetSpritesColor(_defaultColor);
}

void Aim::OnEnable() {
    // OnDisable dropped the subscription but left _isEnabled alone, so aiming resumes when the
    // component comes back.
    if (_isEnabled) Subscribe();
}

void Aim::OnDisable() {
    // The pointer's list must never call a reticle that is switched off with its object.
    Unsubscribe();
}

InputUtils::World* Aim::WorldPointer() {
    if (!VelmoraTools::IsAlive(_world.Get())) _world = InputUtils::World::Instance();
    return _world.Get();
}

void Aim::Subscribe() {
    if (_subscribed) return;
    InputUtils::World* world = WorldPointer();
    if (world == nullptr) {
        engine::Log::Warning("[Aim] No world pointer to follow; the reticle stays where it is");
        // _subscribed stays false, so the next enabling tries again.
        return;
    }
    world->OnInputChanged.Add(this, &Aim::MoveAim);
    _subscribed = true;
}

void Aim::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    // Uses the stored pointer and does not look up a new one, because the handler has to come off
    // the same object it was added to.
    if (InputUtils::World* world = _world.Get()) world->OnInputChanged.Remove(this, &Aim::MoveAim);
}

// The movement is added in world space but limited in local space, so the box goes along with the
// reticle's parent. With _factor 0.5 a movement of 4 shifts the reticle by 2; a local x of 3 in a
// box of -2.5 to 2.5 then ends at 2.5. Local z is not limited.
void Aim::MoveAim(Vector3 movement) {
    engine::Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() + movement * _factor);
    Vector3 local = transform.LocalPosition();
    local.x = engine::Clamp(local.x, _clampX.x, _clampX.y);
    local.y = engine::Clamp(local.y, _clampY.x, _clampY.y);
    transform.SetLocalPosition(local);
    if (InputUtils::World* world = _world.Get()) {
        if (engine::Camera* camera = world->Camera())
            transform.SetRotation(engine::LookRotation(camera->GetTransform().Forward()));
    }
}

engine::SceneObject* Aim::CamTransform() {
    if (!VelmoraTools::IsAlive(_camTransform.Get())) {
        engine::Camera* camera = engine::Camera::Main();
        _camTransform = camera != nullptr ? &camera->Owner() : nullptr;
    }
    return _camTransform.Get();
}

void Aim::OnPhysicsStep() {
    if (_isEnabled) SetHasTarget(CheckTarget());
}

bool Aim::CheckTarget() {
    engine::SceneObject* camera = CamTransform();
    if (camera == nullptr) {
        if (!_warnedNoCamera)
            engine::Log::Warning("[Aim] No main camera to aim from; nothing can be targeted");
        // The flag is not reset, so the warning appears once and not on every physics step.
        _warnedNoCamera = true;
        return false;
    }
    const Vector3 origin = camera->GetTransform().Position();
    const Vector3 direction = GetTransform().Position() - origin;
    // With the reticle exactly at the camera there is no direction to cast along.
    if (engine::SqrMagnitude(direction) <= 0.0f) return false;
    // Ignored colliders are left out of the cast rather than switched off and on, which
    // would make the physics world rebuild them every step.
    _switchedOff.clear();
    for (const engine::Ref<engine::Collider>& each : _ignoreColliders) {
        engine::Collider* collider = each.Get();
        if (collider != nullptr && collider->IsActiveAndEnabled()) _switchedOff.push_back(collider);
    }
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(GetWorld(), origin, direction, MAX_AIM_DISTANCE, hit, _aimMask,
                                  engine::QueryTriggerInteraction::Collide,
                                  engine::IgnoredColliders(_switchedOff.data(), _switchedOff.size())))
        return false;
    // A collider without a rigidbody gives no target and leaves _targetPoint as it was.
    if (hit.rigidbody == nullptr) return false;
    // Stored before the layer test, so a body that is not a hit zone moves the point too.
    _targetPoint = hit.point;
    return hit.rigidbody->Owner().Layer() == Hitbox::HitboxLayer;
}

// Events mark changes only: when the sight slides from one hit zone straight onto another, neither
// event is raised, though _targetPoint keeps following the hit.
void Aim::SetHasTarget(bool hasTarget) {
    if (hasTarget == _hasTarget) return;
    _hasTarget = hasTarget;
    if (hasTarget) {
        OnStartTargeting.Invoke(_targetPoint);
        FadeTo(_targetColor);
    } else {
        OnEndTargeting.Invoke();
        FadeTo(_defaultColor);
    }
}

void Aim::FadeTo(const engine::Color& color) {
    StopTask(_colorer);
    if (!IsActiveAndEnabled()) {
        SetSpritesColor(color);
        return;
    }
    _colorer = StartTask(Coloring(color));
}

engine::Task Aim::Coloring(engine::Color target) {
    const engine::SpriteRenderer* sprite = _aimSprite.Get();
    // Starting from the colour now on screen lets a fade that replaces an unfinished one carry on
    // without a jump.
    const engine::Color from = sprite != nullptr ? sprite->GetColor() : _defaultColor;
    const double start = GetWorld().GetTime().GameTime();
    for (;;) {
        const float elapsed = static_cast<float>(GetWorld().GetTime().GameTime() - start);
        if (elapsed >= COLORING_TIME) break;
        SetSpritesColor(engine::LerpColor(from, target, elapsed / COLORING_TIME));
        co_await engine::NextFrame();
    }
    // The loop ends before a full step is drawn, so the exact colour is set here.
    SetSpritesColor(target);
}

void Aim::Hit() {
    // Restarts the time: a second hit 0.1 s after the first keeps the marker up until 0.25 s after
    // the first.
    StopTask(_hitDisplayer);
    if (!IsActiveAndEnabled()) return;
    _hitDisplayer = StartTask(HitDisplaying());
}

engine::Task Aim::HitDisplaying() {
    if (engine::SpriteRenderer* sprite = _hitSprite.Get()) sprite->SetEnabled(true);
    co_await engine::Wait(HIT_DISPLAY_TIME);
    if (engine::SpriteRenderer* sprite = _hitSprite.Get()) sprite->SetEnabled(false);
}

bool Aim::IsHitShown() const {
    const engine::SpriteRenderer* sprite = _hitSprite.Get();
    return sprite != nullptr && sprite->Enabled();
}

void Aim::SetSpritesColor(const engine::Color& color) {
    if (engine::SpriteRenderer* sprite = _aimSprite.Get()) sprite->SetColor(color);
    if (engine::SpriteRenderer* sprite = _hitSprite.Get()) sprite->SetColor(color);
}

}  // namespace freefall
