#pragma once
// The reticle the player drags over the sky while aiming. It moves with the finger,
// stays inside a box shaped after the screen, casts the line of sight from the camera
// through itself every physics step and says when that line comes to rest on a hit zone
// (OnStartTargeting) and when it leaves it (OnEndTargeting). It also flashes the hit
// marker when a shot lands.
#include <cstdint>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Collider;
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace InputUtils {
class World;
}

namespace freefall {

class Aim : public engine::Component {
public:
    static constexpr float MAX_AIM_DISTANCE = 1000.0f;
    static constexpr float HIT_DISPLAY_TIME = 0.15f;
    static constexpr float COLORING_TIME = 0.2f;

    Aim() = default;
    // Copies authored fields only: the copy starts off, without a target or listeners.
    Aim(const Aim& other);

    // Authored.
    uint32_t _aimMask = engine::LayerMask::NONE;  // layers the sight can hit
    // Half-width of the x range as a function of screen height / width.
    engine::AnimationCurve _clampXratioed = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    engine::Vector2 _clampY{0.0f};                                // min, max local y
    float _factor = 1.0f;                                         // on the finger's movement
    std::vector<engine::Ref<engine::Collider>> _ignoreColliders;  // never block the sight
    engine::Color _defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color _targetColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Ref<engine::SpriteRenderer> _aimSprite;
    engine::Ref<engine::SpriteRenderer> _hitSprite;

    engine::Event<engine::Vector3> OnStartTargeting;  // with TargetPoint
    engine::Event<> OnEndTargeting;

    // Setting the current value again is ignored. Off while on target raises OnEndTargeting.
    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool enabled);
    // The last point the sight hit on a body.
    const engine::Vector3& TargetPoint() const { return _targetPoint; }
    bool HasTarget() const { return _hasTarget; }
    // Flashes the hit marker for HIT_DISPLAY_TIME.
    void Hit();
    // Back to where the reticle was created.
    void ResetAim();
    const engine::Vector2& ClampX() const { return _clampX; }
    // The hit marker is showing.
    bool IsHitShown() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

private:
    // _clampX := (-x, x), x = _clampXratioed(screen height / width).
    void SetClampToRatio();
    // World pointer handler, subscribed while enabled.
    void MoveAim(engine::Vector3 movement);
    void Subscribe();
    void Unsubscribe();
    // Casts the sight; true when it rests on a hit zone.
    bool CheckTarget();
    void SetHasTarget(bool hasTarget);
    void FadeTo(const engine::Color& color);
    engine::Task Coloring(engine::Color target);
    engine::Task HitDisplaying();
    void SetSpritesColor(const engine::Color& color);
    engine::SceneObject* CamTransform();
    InputUtils::World* WorldPointer();

    engine::Ref<InputUtils::World> _world;
    engine::Ref<engine::SceneObject> _camTransform;
    bool _isEnabled = false;
    bool _subscribed = false;
    bool _warnedNoCamera = false;
    engine::Vector3 _originalPosition{0.0f};
    engine::Vector3 _lastAimPosition{0.0f};
    engine::Vector3 _targetPoint{0.0f};
    bool _hasTarget = false;
    engine::Vector2 _clampX{0.0f};
    engine::TaskHandle _hitDisplayer;
    engine::TaskHandle _colorer;
    // Reused by every sight cast: the ignored colliders switched off for it.
    std::vector<engine::Collider*> _switchedOff;
};

}  // namespace freefall
