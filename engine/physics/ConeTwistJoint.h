#pragma once
// A ball-and-socket joint with a cone limit, as used for ragdoll shoulders, hips
// and necks. Limits are in degrees: swing about the two axes across `axis`, twist
// about `axis`.
#include "engine/physics/Joint.h"

namespace engine {

class ConeTwistJoint : public Joint {
public:
    float swingSpan1 = 45.0f;
    float swingSpan2 = 45.0f;
    float twistSpan = 30.0f;

private:
    JointLimits Limits() const override;
};

}  // namespace engine
