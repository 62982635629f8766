/*
 * Copies the joint's swing and twist spans, unconverted, into the limits record tagged ConeTwist.
 */
#include "engine/physics/ConeTwistJoint.h"

namespace engine {

JointLimits ConeTwistJoint::Limits() const {
    JointLimits limits;
    limits.kind = JointLimits::Kind::ConeTwist;
    limits.swingSpan1 = swingSpan1;
    limits.swingSpan2 = swingSpan2;
    limits.twistSpan = twistSpan;
    return limits;
}

}  // namespace engine
