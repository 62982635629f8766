#pragma once
// Gives the bones of a character the bodies of a ragdoll table: a Rigidbody and a
// collider on each listed bone, and a joint from each body to the nearest ancestor
// bone with a body of the same table. Works on templates as well as on live
// characters; copies made with Instantiate get working ragdolls of their own.
#include <span>

#include "engine/physics/RagdollBoneSpec.h"

namespace engine {

class RagdollRig;
class SceneObject;

struct RagdollBuildOptions {
    // Layer of every bone that gets a body (a ragdoll layer); -1 keeps the bones' layers.
    int layer = -1;
    // Above zero: the rows' masses are scaled to add up to this.
    float totalMass = 0.0f;
    // Bodies start kinematic, following the animation, until the character goes limp.
    bool kinematic = true;
};

class RagdollBuilder {
public:
    // Builds the table's bodies under `root` and returns the rig added to `root`, or null
    // when no row could be built. A row whose bone is missing, already has a body, or
    // has an unusable size is logged and skipped; so is a joint without a parent body.
    static RagdollRig* Build(SceneObject& root, std::span<const RagdollBoneSpec> table,
                             const RagdollBuildOptions& options = {});
};

}  // namespace engine
