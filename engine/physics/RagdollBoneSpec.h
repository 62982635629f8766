#pragma once
// One row of a ragdoll table: which bone gets a body, the shape and mass of that
// body, and the joint that ties it to the nearest ancestor bone with a body.
// Bones are named by their path from the character root ("Hips/Spine/Chest").
//
// In JSON a row is an object with the members below, each optional but "bone":
// enums as strings ("capsule", "box", "sphere"; "none", "coneTwist", "hinge"),
// vectors as arrays of three numbers.
#include <cstdint>
#include <string>

#include "engine/Json.h"
#include "engine/Math.h"

namespace engine {

enum class RagdollShape : uint8_t { Capsule, Box, Sphere };
enum class RagdollJointType : uint8_t { None, ConeTwist, Hinge };

struct RagdollBoneSpec {
    std::string bone;
    RagdollShape shape = RagdollShape::Capsule;

    // Sizes from the bone length: when set (a path from the root, usually the next bone
    // down the limb), the shape runs from this bone towards that one over `lengthScale`
    // times their distance, centred half-way, along the local axis nearest that line.
    // A capsule's height and a box's edge along the bone come from the length then;
    // a sphere of radius 0 takes half the length.
    std::string lengthTo;
    float lengthScale = 1.0f;

    // Capsule and sphere radius.
    float radius = 0.05f;
    // Capsule without `lengthTo`: full height, along local `direction` (0 x, 1 y, 2 z).
    float height = 0.3f;
    int direction = 1;
    // Box: full edge lengths in the bone's local space.
    Vector3 size{0.2f};
    // Centre of the shape in the bone's local space, without `lengthTo`.
    Vector3 center{0.0f};

    float mass = 1.0f;

    // The joint sits where the bone chain leaves the parent body: at the first bone
    // below the parent body's bone (the bone itself when it hangs right under it).
    RagdollJointType joint = RagdollJointType::None;
    // In the bone's local space: the hinge axis, or the twist axis of a cone.
    Vector3 axis{1.0f, 0.0f, 0.0f};
    // Cone twist, degrees: swing across the axis both ways, twist about it.
    float swing1 = 30.0f;
    float swing2 = 30.0f;
    float twist = 20.0f;
    // Hinge, degrees: the bone's turn about `axis` from its rest pose.
    float minAngle = -90.0f;
    float maxAngle = 90.0f;
};

void to_json(OrderedJson& json, const RagdollBoneSpec& row);
// Throws JsonMemberError naming the member, as every reader does inside FromJson.
void from_json(const OrderedJson& json, RagdollBoneSpec& row);

}  // namespace engine
