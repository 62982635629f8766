/*
 * Sets up a level's sky: it loads the light settings, gives them a gradient sky material, writes
 * the fog into the current render settings and adds the sky object with its sun glow. The loaded
 * look is shared between the AmbientManager and the caller, so both see the same object. It has to
 * be loaded first, because the glow's position follows from its sun direction. The glow's picture
 * is computed pixel by pixel instead of being read from a file.
 */
#include "content/sky/SkyBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ambient/MoverCycle.h"
#include "content/scenes/LevelParts.h"
#include "content/scenes/Palette.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/authoring/TemplateBuilder.h"
#include "engine/render/Billboard.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "world/AmbientManager.h"
#include "world/SkyAndLight.h"

namespace freefall {

std::shared_ptr<engine::Material> SkyBuilder::MakeSkyMaterial(const SkyTuning& tuning) {
    auto sky = std::make_shared<engine::Material>("Sky");
    sky->SetName("Sky");
    sky->SetColor("_SkyColor", Palette::Get(tuning.zenith));
    sky->SetColor("_HorizonColor", Palette::Get(tuning.horizon));
    sky->SetColor("_GroundColor", Palette::Get(tuning.below));
    // Kept above zero, so a zero or negative tuning value never reaches the shader.
    sky->SetFloat("_Exponent", std::max(tuning.exponent, 0.01f));
    sky->SetFloat("_FogFill", 0.0f);
    sky->SetFloat("_FogHeight", 0.0f);
    return sky;
}

// Works out each pixel's opacity from its distance to the middle; sizes outside 2 to 512 are
// clamped.
std::shared_ptr<engine::Texture> SkyBuilder::MakeGlowTexture(int size) {
    size = std::clamp(size, 2, 512);
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured at pixel centres, which keeps the glow symmetrical. The distance reaches 1
            // at the middle of each side and more in the corners, where the halo is clamped to
            // nothing.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            // A small hard disc inside a wide soft halo.
            const float halo = std::pow(engine::Clamp01(1.0f - r), 1.8f) * 0.7f;
            // Solid up to a distance of 0.07 and gone from 0.1. The halo peaks at only 0.7, so the
            // larger of the two picks the disc in the middle; at 0.5 only the halo is left, about
            // 0.2, stored as 51.
            const float disc = 1.0f - engine::SmoothStep(0.0f, 1.0f, (r - 0.07f) / 0.03f);
            const float alpha = engine::Clamp01(std::max(halo, disc));
            const size_t at = (static_cast<size_t>(y) * size + x) * 4;
            // White everywhere: the shape is in the alpha alone, and the sprite's colour supplies
            // the tint.
            rgba[at] = rgba[at + 1] = rgba[at + 2] = 255;
            rgba[at + 3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    auto texture = std::make_shared<engine::Texture>(size, size);
    texture->SetPixels(rgba);
    return texture;
}

std::shared_ptr<SkyAndLight> SkyBuilder::Build(LevelParts& parts, const SkyTuning& tuning) {
    const std::string path = engine::Application::ContentPath("data/SkyAndLight.json");
    std::shared_ptr<SkyAndLight> look = SkyAndLight::LoadFile(path);
    if (!look) {
        engine::Log::Warning("[Sky] {0} unreadable: the level keeps the default sky and light", path);
        look = std::make_shared<SkyAndLight>();
    }
    // Set after the fallback, so the tuned gradient is used even when the light file could not be
    // read.
    look->_skybox = MakeSkyMaterial(tuning);
    engine::RenderSettingsData& render = engine::RenderSettings::Current();
    render.fog = true;
    // Clear air until a fog phase thickens it (the level run starts from nothing too).
    render.fogDensity = 0.0f;
    render.fogColor = Palette::Get(tuning.fog);

    const SkyTuning::SunGlow& glow = tuning.sunGlow;
    // The sun direction is the way its light travels, so the glow stands the opposite way.
    const engine::Vector3 towardsSun = -look->SunDirection();
    engine::TemplateBuilder(*parts.world, SKY)
        .Add<AmbientManager>([look](AmbientManager& ambient) { ambient._skyAndLight = look; })
        .Child(SUN_GLOW,
               [&glow, towardsSun](engine::TemplateBuilder& sun) {
                   sun.At(towardsSun * glow.distance)
                       .Add<engine::SpriteRenderer>(MakeGlowTexture(64), Palette::Get(glow.colour),
                                                    [&glow](engine::SpriteRenderer& sprite) {
                                                        sprite.SetSize(engine::Vector2{glow.size});
                                                    })
                       .Add<engine::Billboard>()
                       .Add<MoverCycle>([&glow](MoverCycle& drift) {
                           drift._shift = {glow.drift[0], glow.drift[1], glow.drift[2]};
                           // A floor for zero or negative times; the second duration copies the
                           // floored value, so both legs take equally long.
                           drift._moveDuration = std::max(glow.driftSeconds, 0.1f);
                           drift._altMoveDuration = drift._moveDuration;
                           drift._moveCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
                       });
               })
        .BuildObject(parts.root);
    return look;
}

}  // namespace freefall
