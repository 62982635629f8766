#pragma once
// The managed camera of a single virtual camera.
#include "camera/ManagedCamera.h"
#include "engine/camera/VirtualCamera.h"

namespace VelmoraTools::Cameras {

class ManagedVirtualCamera : public ManagedCamera {
public:
    engine::VirtualCamera* VirtualCamera() const { return virtualCamera.Get(); }
};

}  // namespace VelmoraTools::Cameras
