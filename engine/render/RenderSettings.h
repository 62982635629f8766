#pragma once
// Lighting and atmosphere shared by every camera: exponential-squared fog, the
// sky material, the ambient gradient and the one sun.
#include <memory>

#include "engine/Math.h"

namespace engine {

class Material;

struct RenderSettingsData {
    bool fog = true;
    float fogDensity = 0.01f;
    Color fogColor{0.62f, 0.74f, 0.86f, 1.0f};
    std::shared_ptr<Material> skybox;  // drawn by cameras that clear to the sky
    Color ambientSkyColor{0.55f, 0.65f, 0.80f, 1.0f};
    Color ambientEquatorColor{0.42f, 0.45f, 0.50f, 1.0f};
    Color ambientGroundColor{0.22f, 0.20f, 0.18f, 1.0f};
    Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    float sunIntensity = 1.0f;
    Vector3 sunDirection = glm::normalize(Vector3{-0.3f, -1.0f, 0.45f});  // the way the light travels
};

class RenderSettings {
public:
    static RenderSettingsData& Current() { return s_data; }
    static void Reset() { s_data = RenderSettingsData{}; }

private:
    static inline RenderSettingsData s_data{};
};

}  // namespace engine
