#pragma once
// An enemy's look: the fall animation at a random speed, the beard variant, and at death
// the dead materials and blend shapes with the body handed to its ragdoll.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "player/HitData.h"

namespace engine {
class Animator;
class Material;
class Renderer;
}  // namespace engine

namespace freefall {

class RagdollControl;

class EnemyAnimatorController : public engine::Component {
public:
    static constexpr const char* FALL_SPEED = "FallSpeed";  // float, body animator
    static constexpr const char* BS_DEAD = "Dead";          // bool, blend-shape animator
    static constexpr const char* HAS_BEARD = "HasBeard";    // bool, blend-shape animator

    // Authored.
    engine::Ref<engine::Animator> _animator;
    engine::Vector2 _fallSpeedBounds{0.0f};
    engine::Ref<RagdollControl> _ragdollControl;
    std::vector<engine::Ref<engine::Renderer>> _renderers;
    std::shared_ptr<engine::Material> _originalMat;
    std::shared_ptr<engine::Material> _deadMat;
    engine::Ref<engine::Renderer> _backpackRenderer;
    std::shared_ptr<engine::Material> _originalBackpackMat;
    std::shared_ptr<engine::Material> _deadBackpackMat;
    bool _beard = false;
    engine::Ref<engine::Animator> _blendShapesAnimator;

    // The dead look and the ragdoll, pushed by the killing hit.
    void Death(const HitData& hitData);

protected:
    // Resets the look: fall speed, animator on, beard, living materials.
    void OnEnable() override;

private:
    void SetMaterials(const std::shared_ptr<engine::Material>& body,
                      const std::shared_ptr<engine::Material>& backpack);
};

}  // namespace freefall
