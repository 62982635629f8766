#include "engine/physics/internal/BulletShapes.h"

#include "engine/physics/internal/BulletMath.h"

namespace engine {

btCollisionShape* CreateBulletShape(const ColliderShape& shape) {
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            return new btBoxShape(ToBullet(shape.halfExtents));
        case ColliderShape::Kind::Sphere:
            return new btSphereShape(shape.radius);
        case ColliderShape::Kind::Capsule:
            if (shape.axis == 0) return new btCapsuleShapeX(shape.radius, shape.cylinderLength);
            if (shape.axis == 2) return new btCapsuleShapeZ(shape.radius, shape.cylinderLength);
            return new btCapsuleShape(shape.radius, shape.cylinderLength);
    }
    return new btSphereShape(shape.radius);
}

namespace {
// Bullet hinges about the frames' z axis; the joint frames carry the axis on x.
btTransform ZOntoX() {
    return btTransform(ToBullet(AngleAxis(90.0f, Vec3::Up)));
}
}  // namespace

btTypedConstraint* CreateBulletConstraint(const JointLimits& limits, btRigidBody& bodyA, btRigidBody* bodyB,
                                          const btTransform& frameA, const btTransform& frameB) {
    btRigidBody& other = bodyB != nullptr ? *bodyB : btTypedConstraint::getFixedBody();
    if (limits.kind == JointLimits::Kind::Hinge) {
        const btTransform zOntoX = ZOntoX();
        auto* hinge = new btHingeConstraint(bodyA, other, frameA * zOntoX, frameB * zOntoX);
        if (limits.useLimits) hinge->setLimit(limits.minAngle * DEG2RAD, limits.maxAngle * DEG2RAD);
        return hinge;
    }
    auto* cone = new btConeTwistConstraint(bodyA, other, frameA, frameB);
    // Bullet twists about the frames' x axis, which the joint lines up with its axis.
    cone->setLimit(limits.swingSpan1 * DEG2RAD, limits.swingSpan2 * DEG2RAD, limits.twistSpan * DEG2RAD);
    return cone;
}

void SetBulletConstraintFrames(const JointLimits& limits, btTypedConstraint& constraint,
                               const btTransform& frameA, const btTransform& frameB) {
    if (limits.kind == JointLimits::Kind::Hinge) {
        const btTransform zOntoX = ZOntoX();
        static_cast<btHingeConstraint&>(constraint).setFrames(frameA * zOntoX, frameB * zOntoX);
        return;
    }
    static_cast<btConeTwistConstraint&>(constraint).setFrames(frameA, frameB);
}

}  // namespace engine
