#pragma once
// Showing and hiding layers in a camera's culling mask.
#include <cstdint>
#include <string>

namespace engine {
class Camera;
}

namespace VelmoraTools {

class CameraX {
public:
    static void LayerCullingShow(engine::Camera& cam, uint32_t mask);
    static void LayerCullingHide(engine::Camera& cam, uint32_t mask);
    // (culling mask AND mask) read as a signed 32-bit value is above 0, so a mask that
    // holds layer 31 alone never counts as included.
    static bool LayerCullingIncludes(const engine::Camera& cam, uint32_t mask);
    // A name stands for the single layer of that name; an unknown name is logged and
    // changes nothing (Includes reads false).
    static void LayerCullingShow(engine::Camera& cam, const std::string& layerName);
    static void LayerCullingHide(engine::Camera& cam, const std::string& layerName);
    static bool LayerCullingIncludes(const engine::Camera& cam, const std::string& layerName);
};

}  // namespace VelmoraTools
