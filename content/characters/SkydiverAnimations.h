#pragma once
// The skydiver's free-fall animation for the standard humanoid, made in code: arms up
// and out with the elbows bent, legs apart with the knees bent, all swaying a little in
// the wind; and a controller that loops it.
#include <memory>

namespace engine {
class AnimationClip;
class AnimatorController;
}  // namespace engine

namespace freefall {

class SkydiverAnimations {
public:
    static constexpr float FREE_FALL_SECONDS = 2.0f;

    static std::shared_ptr<engine::AnimationClip> FreeFall();
    // One state, "FreeFall", looping FreeFall().
    static std::shared_ptr<engine::AnimatorController> FreeFallController();
};

}  // namespace freefall
