#pragma once
// The game's low-poly skydiver: a flat-shaded, vertex-coloured skinned mesh for the
// standard humanoid skeleton, made of tapered boxes (torso, head, limbs, boots) with a
// simple helmet, goggles and a backpack. Vertices near a joint are shared between the
// two bones so elbows, knees, shoulders and hips bend smoothly. Bone indices follow
// HumanoidBone order; the bind poses are the T-pose with the renderer on the character
// root. Blend shapes: "Beard" grows a beard, "Dead" drops the jaw.
#include <memory>

#include "engine/Math.h"
#include "engine/animation/HumanoidSkeleton.h"

namespace engine {
class Mesh;
}

namespace freefall {

struct HumanoidLook {
    engine::Color suit{1.0f, 0.32f, 0.08f, 1.0f};   // jumpsuit
    engine::Color stripe{1.0f, 0.85f, 0.1f, 1.0f};  // cuffs, belt and shoulder panels
    engine::Color skin{0.96f, 0.72f, 0.55f, 1.0f};  // face, neck, hands
    engine::Color helmet{0.95f, 0.95f, 0.98f, 1.0f};
    engine::Color goggles{0.1f, 0.2f, 0.45f, 1.0f};
    engine::Color boots{0.16f, 0.16f, 0.2f, 1.0f};
    engine::Color pack{0.2f, 0.3f, 0.25f, 1.0f};
    engine::Color beard{0.35f, 0.2f, 0.1f, 1.0f};
    bool withHelmet = true;
    bool withPack = true;
};

class HumanoidMeshBuilder {
public:
    static constexpr const char* BEARD_SHAPE = "Beard";
    static constexpr const char* DEAD_SHAPE = "Dead";

    // A character `height` metres tall, as HumanoidSkeleton::Build(world, root, height) makes it;
    // a height that is not above zero is logged and the reference height used.
    static std::shared_ptr<engine::Mesh> Build(const HumanoidLook& look = {},
                                               float height = engine::HumanoidSkeleton::REFERENCE_HEIGHT);

    // Where a bone sits in the character root's space in the T-pose.
    static engine::Vector3 RestPosition(engine::HumanoidBone bone, float height);
};

}  // namespace freefall
