#pragma once
// The sky of a level: the gradient sky material and the fog colour in the render
// settings, the SkyAndLight look (ambient colours, warm sun) applied by an
// AmbientManager, and a soft sun glow far off where the sun stands, drifting slowly.
#include <memory>

#include "content/sky/SkyTuning.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace freefall {

class SkyAndLight;
struct LevelParts;

class SkyBuilder {
public:
    static constexpr const char* SKY = "Sky";
    static constexpr const char* SUN_GLOW = "SunGlow";

    // The sky-and-light asset in use (the shipped file's, or defaults when it cannot be read).
    static std::shared_ptr<SkyAndLight> Build(LevelParts& parts, const SkyTuning& tuning);
    static std::shared_ptr<engine::Material> MakeSkyMaterial(const SkyTuning& tuning);
    // A round glow, bright in the middle and fading to nothing at the rim.
    static std::shared_ptr<engine::Texture> MakeGlowTexture(int size);
};

}  // namespace freefall
