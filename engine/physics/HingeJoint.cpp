#include "engine/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/Math.h"
#include "engine/physics/internal/BulletMath.h"

namespace engine {

btTypedConstraint* HingeJoint::CreateConstraint(btRigidBody& bodyA, btRigidBody* bodyB,
                                                const btTransform& frameA, const btTransform& frameB) const {
    // Bullet hinges about the frames' z axis; the joint frames carry `axis` on x.
    const btTransform zOntoX(ToBullet(AngleAxis(90.0f, Vec3::Up)));
    btRigidBody& other = bodyB != nullptr ? *bodyB : btTypedConstraint::getFixedBody();
    auto* hinge = new btHingeConstraint(bodyA, other, frameA * zOntoX, frameB * zOntoX);
    if (useLimits) hinge->setLimit(minAngle * DEG2RAD, maxAngle * DEG2RAD);
    return hinge;
}

}  // namespace engine
