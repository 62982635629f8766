#pragma once
// One place the camera rig can sit: an anchor to stand at (plus offsets) and a target
// to look at. Views are scene wiring: they point at objects of the level.
#include <string>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace freefall {

struct CameraView {
    static constexpr const char* DEFAULT_NAME = "View";

    std::string Name = DEFAULT_NAME;
    engine::Ref<engine::SceneObject> Anchor;
    engine::Vector3 WorldOffset{0.0f};
    // In the anchor's own frame: turned and scaled with it.
    engine::Vector3 LocalOffset{0.0f};
    engine::Ref<engine::SceneObject> Look;
    engine::Vector3 RotationUp = engine::Vec3::Up;

    // Without an anchor the offsets are taken from the world origin, so a view whose
    // anchor was destroyed parks the rig instead of failing.
    engine::Vector3 AnchorPosition() const;
    engine::Quaternion ViewRotation() const { return LookRotation(AnchorPosition()); }
    // Without a look target (or standing on it) the camera faces the world's forward.
    engine::Quaternion LookRotation(const engine::Vector3& atPosition) const;
};

}  // namespace freefall
