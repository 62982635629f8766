#include "content/characters/SkydiverAnimations.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanoidSkeleton.h"

namespace freefall {
namespace {

using namespace engine;
using B = HumanoidBone;

// A pose swaying between two sets of Euler angles (degrees) over the loop: `a` at the
// start and end, `b` halfway.
void Sway(AnimationClip& clip, B bone, const Vector3& a, const Vector3& b) {
    const std::string& path = HumanoidSkeleton::Path(bone);
    constexpr float T = SkydiverAnimations::FREE_FALL_SECONDS;
    clip.AddEulerKey(path, 0.0f, a).AddEulerKey(path, T * 0.5f, b).AddEulerKey(path, T, a);
}

}  // namespace

std::shared_ptr<AnimationClip> SkydiverAnimations::FreeFall() {
    auto clip = std::make_shared<AnimationClip>("FreeFall");
    clip->SetWrapMode(WrapMode::Loop);
    clip->SetLength(FREE_FALL_SECONDS);
    // Arms: raised a little, forearms bent up and forwards, left and right out of step.
    Sway(*clip, B::LeftUpperArm, {0.0f, 10.0f, -25.0f}, {0.0f, 5.0f, -15.0f});
    Sway(*clip, B::LeftLowerArm, {0.0f, 25.0f, -70.0f}, {0.0f, 15.0f, -80.0f});
    Sway(*clip, B::RightUpperArm, {0.0f, -5.0f, 15.0f}, {0.0f, -10.0f, 25.0f});
    Sway(*clip, B::RightLowerArm, {0.0f, -15.0f, 80.0f}, {0.0f, -25.0f, 70.0f});
    // Legs apart, knees bent back, kicking gently.
    Sway(*clip, B::LeftUpperLeg, {-15.0f, 0.0f, -18.0f}, {-22.0f, 0.0f, -15.0f});
    Sway(*clip, B::LeftLowerLeg, {50.0f, 0.0f, 0.0f}, {40.0f, 0.0f, 0.0f});
    Sway(*clip, B::RightUpperLeg, {-22.0f, 0.0f, 15.0f}, {-15.0f, 0.0f, 18.0f});
    Sway(*clip, B::RightLowerLeg, {40.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 0.0f});
    // The back arched a little, the head up.
    Sway(*clip, B::Spine, {-6.0f, 0.0f, 0.0f}, {-8.0f, 0.0f, 2.0f});
    Sway(*clip, B::Chest, {-6.0f, 0.0f, 0.0f}, {-4.0f, 0.0f, -2.0f});
    return clip;
}

std::shared_ptr<AnimatorController> SkydiverAnimations::FreeFallController() {
    auto controller = std::make_shared<AnimatorController>("Skydiver");
    controller->BaseLayer().AddState("FreeFall", FreeFall());
    return controller;
}

}  // namespace freefall
