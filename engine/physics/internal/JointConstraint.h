#pragma once
// The Bullet constraint behind a connected Joint. Only physics sources include this.
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace engine {

struct JointConstraint {
    std::unique_ptr<btTypedConstraint> bullet;
};

}  // namespace engine
