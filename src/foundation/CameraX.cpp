/*
 * Edits and tests a camera's culling mask with bit operations, one bit per layer. The overloads
 * taking a name turn it into a one-bit mask through MaskOfLayer and pass that to the mask
 * overloads.
 */
#include "foundation/CameraX.h"

#include "engine/LayerNames.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"

namespace VelmoraTools {

void CameraX::LayerCullingShow(engine::Camera& cam, uint32_t mask) {
    cam.SetCullingMask(cam.CullingMask() | mask);
}

void CameraX::LayerCullingHide(engine::Camera& cam, uint32_t mask) {
    // Clears just the given bits: culling mask 0b0111 with mask 0b0010 leaves 0b0101.
    cam.SetCullingMask(cam.CullingMask() & ~mask);
}

bool CameraX::LayerCullingIncludes(const engine::Camera& cam, uint32_t mask) {
    return static_cast<int32_t>(cam.CullingMask() & mask) > 0;
}

namespace {
// The mask of the named layer, or nothing (with an error line) for an unknown name.
bool MaskOfLayer(const std::string& layerName, uint32_t& mask) {
    const int layer = engine::LayerNames::NameToLayer(layerName);
    // Must come before the shift, because shifting by a negative count is undefined.
    if (layer < 0) {
        engine::Log::Error("[CameraX] No layer is named '{0}'", layerName);
        return false;
    }
    mask = 1u << layer;
    return true;
}
}  // namespace

void CameraX::LayerCullingShow(engine::Camera& cam, const std::string& layerName) {
    uint32_t mask = 0;
    if (MaskOfLayer(layerName, mask)) LayerCullingShow(cam, mask);
}

void CameraX::LayerCullingHide(engine::Camera& cam, const std::string& layerName) {
    uint32_t mask = 0;
    if (MaskOfLayer(layerName, mask)) LayerCullingHide(cam, mask);
}

bool CameraX::LayerCullingIncludes(const engine::Camera& cam, const std::string& layerName) {
    uint32_t mask = 0;
    // The && stops at an unknown name, so the zero mask is not tested.
    return MaskOfLayer(layerName, mask) && LayerCullingIncludes(cam, mask);
}

}  // namespace VelmoraTools
