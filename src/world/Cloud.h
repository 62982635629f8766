#pragma once
// One cloud rising past the player: it grows, lingers, shrinks and hands itself back to
// the pool. A fog cloud (made for a fog phase) also starts the level run's fog effect
// when the player falls into it, fades away around the player, stands still while the
// fog lasts and then moves on. Everything it changed is reset on its next activation.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "game/FogPhase.h"

namespace engine {
class Collider;
class Material;
class MeshRenderer;
class SceneObject;
}  // namespace engine

namespace freefall {

class Pool;

class Cloud : public engine::Component {
public:
    static constexpr float RISE_SPEED = 10.0f;  // units per second
    static constexpr float FOGGING_DELAY = 0.125f;
    static constexpr const char* PLAYER_TAG = "Player";
    static constexpr const char* RENDERING_MODE = "_RenderingMode";
    static constexpr const char* BASE_COLOR = "_BaseColor";
    // Range of the random share of the target size.
    static constexpr float SIZE_RANDOM_MIN = 0.25f;
    static constexpr float SIZE_RANDOM_MAX = 1.0f;

    Cloud() = default;
    // Copies authored fields only.
    Cloud(const Cloud& other);

    // Authored.
    engine::Vector2 _apparitionTimeBounds{1.0f, 2.0f};
    engine::Vector2 _disapparitionTimeBounds{1.0f, 2.0f};
    engine::Vector2 _durationTimeBounds{5.0f, 7.5f};
    engine::Vector2 _scaleBounds{0.0f, 1.0f};
    engine::Ref<engine::SceneObject> _scaleRandomTransform;
    std::shared_ptr<engine::Material> _cloudMaterial;
    engine::Ref<engine::SceneObject> _visual;
    float cloudFogSizeMultiplier = 1.5f;

    // The fog phase this cloud belongs to; only a fog cloud with a phase reacts to the player.
    std::shared_ptr<freefall::FogPhase> FogPhase;
    // Marked by the cloud spawner; cleared when the cloud goes back to the pool.
    bool isCloudFog = false;
    // The cloud rises; back to true on every activation.
    bool canMove = true;

    void SetVisible(bool visible);
    // The scale the life task grows to, drawn at activation.
    float TargetScale() const { return _targetScale; }
    bool IsFogging() const { return _fogger.IsRunning(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Task Living();
    engine::Task Fogging();
    engine::MeshRenderer* VisualRenderer();
    engine::Collider* OwnCollider();
    Pool* GetPool();

    float _targetScale = 1.0f;
    engine::Ref<engine::MeshRenderer> _visualRenderer;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<Pool> m_pool;
    engine::TaskHandle _lifer;
    engine::TaskHandle _fogger;
};

}  // namespace freefall
