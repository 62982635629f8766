#pragma once
// A look of the sky: ambient colours, sky material, sun, and the colours of the fake fog
// and background sprites. A settings asset, applied by AmbientManager when a scene starts.
#include <memory>
#include <string>

#include "engine/Math.h"

namespace engine {
class Material;
class SpriteRenderer;
}  // namespace engine

namespace freefall {

class SkyAndLight {
public:
    // Authored.
    std::shared_ptr<engine::Material> _skybox;
    engine::Color _skyColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color _equatorColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color _groundColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color _lightColor{1.0f, 1.0f, 1.0f, 1.0f};
    float _lightIntensity = 1.0f;
    engine::Vector3 _lightRotation{0.0f};  // Euler degrees of the sun
    engine::Color _fakeFogColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color _backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};

    // Sets the scene's ambient colours, sky material and sun, and the sprites' colours
    // where they are given.
    void Apply(engine::SpriteRenderer* fakeFog, engine::SpriteRenderer* background) const;
    // The way the sun's light travels: +z turned by _lightRotation.
    engine::Vector3 SunDirection() const;

    // Reads the asset's JSON; the file and the problem are logged and null returned for a
    // file that cannot be read as a whole. The sky material is the scene's to assign.
    static std::shared_ptr<SkyAndLight> LoadFile(const std::string& path);
    static std::shared_ptr<SkyAndLight> LoadText(const std::string& text, const std::string& source);
};

}  // namespace freefall
