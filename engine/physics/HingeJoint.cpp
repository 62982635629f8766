/*
 * Copies the hinge's angle range and its on/off switch into limits tagged Hinge.
 */
#include "engine/physics/HingeJoint.h"

namespace engine {

JointLimits HingeJoint::Limits() const {
    JointLimits limits;
    limits.kind = JointLimits::Kind::Hinge;
    limits.useLimits = useLimits;
    limits.minAngle = minAngle;
    limits.maxAngle = maxAngle;
    return limits;
}

}  // namespace engine
