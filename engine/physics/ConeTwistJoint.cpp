#include "engine/physics/ConeTwistJoint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/Math.h"

namespace engine {

btTypedConstraint* ConeTwistJoint::CreateConstraint(btRigidBody& bodyA, btRigidBody* bodyB,
                                                    const btTransform& frameA,
                                                    const btTransform& frameB) const {
    btRigidBody& other = bodyB != nullptr ? *bodyB : btTypedConstraint::getFixedBody();
    auto* cone = new btConeTwistConstraint(bodyA, other, frameA, frameB);
    // Bullet twists about the frames' x axis, which the joint lines up with `axis`.
    cone->setLimit(swingSpan1 * DEG2RAD, swingSpan2 * DEG2RAD, twistSpan * DEG2RAD);
    return cone;
}

}  // namespace engine
