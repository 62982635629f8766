/*
 * Runs a cloud's life as two tasks on top of a per-frame rise. OnEnable resets the reused object
 * and starts Living, which scales it up and down and gives it back to the pool; OnTriggerEnter
 * starts Fogging when a marked cloud meets the player. The tasks run side by side: Living drives
 * the scale, Fogging the material's alpha, the visual and canMove, which OnUpdate reads. Switching
 * the object off ends both wherever they are, so OnEnable must restore what they leave half done.
 */
#include "world/Cloud.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/Pool.h"
#include "game/LevelInfo.h"

namespace freefall {

namespace {

float Draw(const engine::Vector2& bounds) {
    return engine::Random::Shared().Range(bounds.x, bounds.y);
}

engine::Vector3 Uniform(float scale) {
    return engine::Vector3{scale};
}

// The level run's fog phase while it is in fog, else none.
const std::shared_ptr<freefall::FogPhase>* CurrentFog() {
    // The result points at the level run's own shared pointer, so it is for immediate use; Living
    // reads it before its first wait.
    LevelInfo* run = LevelInfo::Instance();
    if (run == nullptr || !LevelInfo::Exists() || !run->IsInFog() || !run->FogPhase()) return nullptr;
    return &run->FogPhase();
}

}  // namespace

// The cached renderer, collider and pool are left out, so a copy looks up its own parts instead of
// driving those of its source.
Cloud::Cloud(const Cloud& other)
    : engine::Component(other),
      _apparitionTimeBounds(other._apparitionTimeBounds),
      _disapparitionTimeBounds(other._disapparitionTimeBounds),
      _durationTimeBounds(other._durationTimeBounds),
      _scaleBounds(other._scaleBounds),
      _scaleRandomTransform(other._scaleRandomTransform),
      _cloudMaterial(other._cloudMaterial),
      _visual(other._visual),
      cloudFogSizeMultiplier(other.cloudFogSizeMultiplier),
      FogPhase(other.FogPhase),
      isCloudFog(other.isCloudFog),
      canMove(other.canMove) {}

void Cloud::SetVisible(bool visible) {
    if (engine::SceneObject* visual = _visual.Get()) visual->SetActive(visible);
}

// Looked up on first use and cached; null without a visual or a renderer below it, so callers
// check.
engine::MeshRenderer* Cloud::VisualRenderer() {
    if (!_visualRenderer) {
        if (engine::SceneObject* visual = _visual.Get())
            _visualRenderer = visual->GetComponentInChildren<engine::MeshRenderer>(true);
    }
    return _visualRenderer.Get();
}

engine::Collider* Cloud::OwnCollider() {
    if (!_collider) _collider = GetComponent<engine::Collider>();
    return _collider.Get();
}

Pool* Cloud::GetPool() {
    if (!m_pool) m_pool = Pool::Instance();
    return m_pool.Get();
}

void Cloud::OnEnable() {
    // A reused cloud starts over: touchable again and rising, whatever its last life did.
    canMove = true;
    if (engine::Collider* collider = OwnCollider()) collider->SetEnabled(true);
    SetVisible(true);
    // Drawn once per life on a separate object; Living animates the scale of the cloud's own
    // object.
    if (engine::SceneObject* random = _scaleRandomTransform.Get())
        random->GetTransform().SetLocalScale(Uniform(Draw(_scaleBounds)));
    // Puts the authored material back, as Fogging may have left the renderer's material at alpha
    // 0.
    if (engine::MeshRenderer* renderer = VisualRenderer()) renderer->SetSharedMaterial(_cloudMaterial);
    _lifer = StartTask(Living());
}

void Cloud::OnDisable() {
    // Back in the pool (or switched off to wait for its fog phase): an ordinary cloud
    // unless the spawner marks it again.
    isCloudFog = false;
}

void Cloud::OnUpdate() {
    if (!canMove) return;
    engine::Transform& transform = Owner().GetTransform();
    const float dt = static_cast<float>(GetWorld().GetTime().DeltaTime());
    transform.SetPosition(transform.Position() + engine::Vector3{0.0f, RISE_SPEED * dt, 0.0f});
}

void Cloud::OnTriggerEnter(engine::Collider& other) {
    // Ordinary clouds have no fog to start.
    if (!isCloudFog || !FogPhase) return;
    if (!other.Owner().CompareTag(PLAYER_TAG)) return;
    // Switched off until the next activation, so one cloud starts the fog at most once per life.
    if (engine::Collider* collider = OwnCollider()) collider->SetEnabled(false);
    if (LevelInfo::Exists()) LevelInfo::Instance()->ForceFogPhase(FogPhase);
    StopTask(_fogger);
    _fogger = StartTask(Fogging());
}

engine::Task Cloud::Living() {
    const float grow = Draw(_apparitionTimeBounds);
    const float shrink = Draw(_disapparitionTimeBounds);
    const float linger = Draw(_durationTimeBounds);
    const std::shared_ptr<freefall::FogPhase>* fog = CurrentFog();
    const float fogSize = fog != nullptr ? (*fog)->CloudsSizeMultiplier() : 1.0f;
    const float fogCloudSize = isCloudFog ? cloudFogSizeMultiplier : 1.0f;
    // A draw of 0.5 in a fog with size multiplier 2 gives 1.0, and 1.5 for a fog cloud at the
    // default 1.5. The factors are read once, so fog starting or ending later does not resize a
    // living cloud.
    _targetScale = engine::Random::Shared().Range(SIZE_RANDOM_MIN, SIZE_RANDOM_MAX) * fogSize * fogCloudSize;

    const float step = static_cast<float>(GetWorld().GetTime().PhysicsStepLength());
    engine::Transform& transform = Owner().GetTransform();
    // The test lets a grow time of 0 through for one step, which jumps straight to the target; the
    // check inside avoids dividing by zero.
    for (float elapsed = 0.0f; elapsed <= grow;) {
        co_await engine::NextPhysicsStep();
        elapsed += step;
        transform.SetLocalScale(Uniform(grow > 0.0f ? _targetScale * elapsed / grow : _targetScale));
    }
    co_await engine::Wait(linger);
    for (float elapsed = 0.0f; elapsed <= shrink;) {
        co_await engine::NextPhysicsStep();
        elapsed += step;
        // The last step passes the shrink time: stop at nothing, never a mirrored cloud.
        const float left = shrink > 0.0f ? std::max(0.0f, 1.0f - elapsed / shrink) : 0.0f;
        transform.SetLocalScale(Uniform(_targetScale * left));
    }
    isCloudFog = false;
    // Handing the cloud back switches it off, which ends this task: nothing after it.
    if (Pool* pool = GetPool()) {
        pool->Remove(Owner());
    } else {
        Owner().SetActive(false);
    }
}

// Living keeps counting meanwhile, and its handback can end this task at any wait; the next
// OnEnable then restores collider, visual, material and canMove.
engine::Task Cloud::Fogging() {
    // A copy of the pointer keeps this phase alive and unchanged across the waits, even if the
    // FogPhase field is given another one.
    const std::shared_ptr<freefall::FogPhase> phase = FogPhase;
    co_await engine::Wait(FOGGING_DELAY);
    engine::MeshRenderer* renderer = VisualRenderer();
    if (renderer == nullptr) co_return;
    engine::Material& material = renderer->GetMaterial();
    material.SetFloat(RENDERING_MODE, 1.0f);
    // Starts from the authored colour when there is one; the loops then change only its alpha.
    engine::Color color =
        _cloudMaterial ? _cloudMaterial->GetColor(BASE_COLOR) : material.GetColor(BASE_COLOR);
    const float fadeTime = phase->FogApparitionTime();
    const float step = static_cast<float>(GetWorld().GetTime().PhysicsStepLength());

    for (float elapsed = 0.0f; elapsed <= fadeTime;) {
        co_await engine::NextPhysicsStep();
        elapsed += step;
        // With a fade time of 0.5, an elapsed 0.2 gives alpha 0.6. The clamp matters on the last
        // step, which passes the fade time.
        color.a = fadeTime > 0.0f ? std::max(0.0f, 1.0f - elapsed / fadeTime) : 0.0f;
        material.SetColor(BASE_COLOR, color);
    }
    // Sets the end value outright, so a negative fade time, which skips the loop, still ends
    // transparent.
    color.a = 0.0f;
    material.SetColor(BASE_COLOR, color);
    SetVisible(false);
    // OnUpdate tests this flag, so the cloud holds its position while the fog lasts.
    canMove = false;
    co_await engine::Wait(phase->FogDurationTime());

    // Rising resumes before the second fade loop, not after it.
    canMove = true;
    for (float elapsed = 0.0f; elapsed <= fadeTime;) {
        co_await engine::NextPhysicsStep();
        elapsed += step;
        color.a = fadeTime > 0.0f ? std::min(1.0f, elapsed / fadeTime) : 1.0f;
        material.SetColor(BASE_COLOR, color);
    }
    color.a = 1.0f;
    material.SetColor(BASE_COLOR, color);
}

}  // namespace freefall
