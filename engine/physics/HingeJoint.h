#pragma once
// A hinge about `axis`, as used for ragdoll elbows and knees. Limits in degrees.
#include "engine/physics/Joint.h"

namespace engine {

class HingeJoint : public Joint {
public:
    bool useLimits = true;
    float minAngle = -90.0f;
    float maxAngle = 90.0f;

private:
    JointLimits Limits() const override;
};

}  // namespace engine
