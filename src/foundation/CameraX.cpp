#include "foundation/CameraX.h"

#include "engine/render/Camera.h"

namespace VelmoraTools {

void CameraX::LayerCullingShow(engine::Camera& cam, uint32_t mask) { cam.SetCullingMask(cam.CullingMask() | mask); }

void CameraX::LayerCullingHide(engine::Camera& cam, uint32_t mask) { cam.SetCullingMask(cam.CullingMask() & ~mask); }

bool CameraX::LayerCullingIncludes(const engine::Camera& cam, uint32_t mask) {
    return static_cast<int32_t>(cam.CullingMask() & mask) > 0;
}

}  // namespace VelmoraTools
