/*
 * Translates the engine's shape and joint descriptions into Bullet objects and adjusts those
 * objects in place later. A shape is rescaled from the description last applied to the new one, so
 * the caller must keep that description up to date and create a new shape when rescaling is
 * refused. Constraints are created with two frames and can be given new ones, both paths applying
 * the same axis turn.
 */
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
            // Axis 1, like any value but 0 and 2, gets Bullet's y-aligned capsule; the length
            // excludes the round caps.
            return new btCapsuleShape(shape.radius, shape.cylinderLength);
    }
    return new btSphereShape(shape.radius);
}

bool RescaleBulletShape(btCollisionShape& shape, const ColliderShape& before, const ColliderShape& after) {
    if (after.kind != before.kind || after.axis != before.axis) return false;
    // Bullet scales a shape from its built size; the factor is relative to the last size.
    btVector3 factor(1.0f, 1.0f, 1.0f);
    switch (after.kind) {
        case ColliderShape::Kind::Box:
            factor = ToBullet(after.halfExtents / before.halfExtents);
            break;
        case ColliderShape::Kind::Sphere:
        case ColliderShape::Kind::Capsule: {
            const float radius = after.radius / before.radius;
            factor.setValue(radius, radius, radius);
            if (after.kind == ColliderShape::Kind::Capsule) {
                // A capsule built without a straight part cannot grow one by scaling.
                if (before.cylinderLength <= 0.0f) {
                    if (after.cylinderLength > 0.0f) return false;
                } else {
                    // The straight part scales apart from the radius: radius 1 to 2 and length 2
                    // to 3 on axis 1 give (2, 1.5, 2).
                    factor[after.axis] = after.cylinderLength / before.cylinderLength;
                }
            }
            break;
        }
    }
    // Factors accumulate: a sphere built at radius 1, taken to 2 and then 3, gets 2 and 1.5,
    // ending at scaling 3.
    shape.setLocalScaling(shape.getLocalScaling() * factor);
    return true;
}

namespace {
// Bullet hinges about the frames' z axis; the joint frames carry the axis on x.
btTransform ZOntoX() {
    return btTransform(ToBullet(AngleAxis(90.0f, Vec3::Up)));
}
}  // namespace

btTypedConstraint* CreateBulletConstraint(const JointLimits& limits, btRigidBody& bodyA, btRigidBody* bodyB,
                                          const btTransform& frameA, const btTransform& frameB) {
    // Bullet's shared fixed body sits at the identity, so frameB is then a world pose.
    btRigidBody& other = bodyB != nullptr ? *bodyB : btTypedConstraint::getFixedBody();
    if (limits.kind == JointLimits::Kind::Hinge) {
        const btTransform zOntoX = ZOntoX();
        // Multiplying on the right turns each frame about its own origin, leaving the anchors in
        // place.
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
        // The cast is unchecked, so limits.kind must match the kind used at creation.
        static_cast<btHingeConstraint&>(constraint).setFrames(frameA * zOntoX, frameB * zOntoX);
        return;
    }
    static_cast<btConeTwistConstraint&>(constraint).setFrames(frameA, frameB);
}

}  // namespace engine
