#pragma once
// Keeps the characters demo's limp diver tumbling in view. Falling beside the camera at
// the same speed, it feels no gravity, only gusts: each physics step a soft spring pulls
// its hips back towards where it started and a turning gust spins it. Every `period`
// seconds it is put back in its rest pose there and kicked again, so a long run never
// loses it. Goes on the character root, beside its RagdollRig.
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/animation/HumanoidSkeleton.h"

namespace freefall {

class DemoRagdollTumbler : public engine::Component {
public:
    float period = 6.0f;    // game seconds between re-drops
    float kick = 6.0f;      // impulse of each re-drop's push on each body, newton-seconds
    float spring = 300.0f;  // pull of the hips towards home, newtons per metre
    float gust = 25.0f;     // strength of the turning gust on the chest, newton-metres
    uint32_t seed = 5;

    // Game seconds since the last re-drop.
    float SinceDrop() const { return m_sinceDrop; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

private:
    void Drop();

    struct RestPose {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    engine::HumanoidSkeleton m_skeleton;
    std::array<RestPose, engine::HUMANOID_BONE_COUNT> m_rest{};
    engine::Vector3 m_home{0.0f};
    engine::Random m_random;
    float m_sinceDrop = 0.0f;
    float m_gustTime = 0.0f;
};

}  // namespace freefall
