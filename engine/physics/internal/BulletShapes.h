#pragma once
// Bullet shapes and constraints made from the engine's descriptions. Only physics
// sources include this.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/JointLimits.h"

namespace engine {

// A new Bullet shape; the caller owns it.
btCollisionShape* CreateBulletShape(const ColliderShape& shape);
// Scales `shape`, built for `before` (and perhaps scaled since), in place so that it
// stands for `after`. False, leaving it as it was, when that takes a new shape: another
// kind or axis, or a capsule that gains a straight part.
bool RescaleBulletShape(btCollisionShape& shape, const ColliderShape& before, const ColliderShape& after);
// A new Bullet constraint between the bodies (a null `bodyB` is the fixed world) with
// the frames given in each body's space, the joint axis on their x axes.
btTypedConstraint* CreateBulletConstraint(const JointLimits& limits, btRigidBody& bodyA, btRigidBody* bodyB,
                                          const btTransform& frameA, const btTransform& frameB);
// Moves the frames of a constraint made by CreateBulletConstraint with the same limits.
void SetBulletConstraintFrames(const JointLimits& limits, btTypedConstraint& constraint,
                               const btTransform& frameA, const btTransform& frameB);

}  // namespace engine
