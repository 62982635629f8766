#pragma once
// Places a shadow marker on the ground under a target, along the light's direction,
// once per physics step; hides it when nothing is below within range. The target's own
// colliders are left out of the casts, so it never catches its own shadow ray.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

namespace freefall {

class BlobShadow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _lightDirection;  // its forward axis is the light's direction
    uint32_t _shadowMask = engine::LayerMask::Of({0});
    engine::Ref<engine::SceneObject> _target;
    engine::Vector3 _targetBoxSize = engine::Vec3::One;  // half-size of the box cast
    std::vector<engine::Ref<engine::Collider>> _targetColliders;
    bool _applyRotation = true;
    engine::Ref<engine::SceneObject> _graphic;  // the shadow marker
    float RAYCAST_RANGE = 1000.0f;
    float LIGHT_ALTITUDE = 100.0f;

protected:
    void OnPhysicsStep() override;

private:
    std::vector<const engine::Collider*> _ignored;  // reused every step
    bool _warnedUnset = false;
};

}  // namespace freefall
