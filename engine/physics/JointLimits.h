#pragma once
// What kind of constraint a joint makes and its limits, in the engine's terms;
// the physics sources turn it into the simulation's own constraint.
namespace engine {

struct JointLimits {
    enum class Kind { ConeTwist, Hinge };

    Kind kind = Kind::ConeTwist;
    // Cone twist, in degrees: swing about the two axes across the joint axis, twist about it.
    float swingSpan1 = 45.0f;
    float swingSpan2 = 45.0f;
    float twistSpan = 30.0f;
    // Hinge, in degrees.
    bool useLimits = true;
    float minAngle = -90.0f;
    float maxAngle = 90.0f;
};

}  // namespace engine
