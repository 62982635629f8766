#pragma once
// The ragdoll table of the standard humanoid (engine/animation/HumanoidSkeleton.h):
// eleven bodies (hips, chest, head, upper and lower arms and legs), cone-twist joints
// at the spine, neck, shoulders and hips, hinges at the elbows and knees.
#include <vector>

#include "engine/animation/HumanoidSkeleton.h"
#include "engine/physics/RagdollBoneSpec.h"

namespace engine {

class HumanoidRagdoll {
public:
    static constexpr float TOTAL_MASS = 59.0f;  // kilograms, for the reference height

    // Rows for a character `height` metres tall: sizes scale with it, masses with its cube.
    static std::vector<RagdollBoneSpec> Table(float height = HumanoidSkeleton::REFERENCE_HEIGHT);
};

}  // namespace engine
