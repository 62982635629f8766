// The sky builder of a level scene: camera rig, sky, clouds, ground and cinematics, in
// that order (the ground's fog sprite takes the sky's fog colour; the cinematics move
// between the rig's views).
#include "camera/CameraOperator.h"
#include "content/scenes/LevelParts.h"
#include "content/sky/CameraRigBuilder.h"
#include "content/sky/CinematicsBuilder.h"
#include "content/sky/CloudsBuilder.h"
#include "content/sky/GroundBuilder.h"
#include "content/sky/SkyBuilder.h"
#include "engine/Log.h"
#include "world/SkyAndLight.h"

namespace freefall {

void BuildSkyParts(LevelParts& parts) {
    if (parts.world == nullptr || parts.root == nullptr) {
        engine::Log::Error("[Sky] BuildSkyParts needs the level's world and root object; nothing built");
        return;
    }
    const CameraRigTuning camera = CameraRigTuning::Load(CameraRigTuning::ShippedPath());
    CameraRigBuilder::Build(parts, camera);
    const std::shared_ptr<SkyAndLight> look =
        SkyBuilder::Build(parts, SkyTuning::Load(SkyTuning::ShippedPath()));
    CloudsBuilder::Build(parts, CloudsTuning::Load(CloudsTuning::ShippedPath()));
    GroundBuilder::Build(parts, GroundTuning::Load(GroundTuning::ShippedPath()), look->_fakeFogColor);
    CinematicsBuilder::Build(parts, camera);
}

}  // namespace freefall
