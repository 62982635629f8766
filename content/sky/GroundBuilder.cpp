/*
 * Builds one object tree under the level's root: a ground object with sea, island and fog sprite
 * children, plus the Ground component that moves it. The two meshes come from IslandMeshBuilder
 * and share the ground's space, so the children need no offset of their own apart from the
 * sprite's height. The Ground's setup looks the sprite up by child name, so that child and its
 * SpriteRenderer must exist when the setup runs.
 */
#include "content/sky/GroundBuilder.h"

#include <algorithm>
#include <memory>

#include "content/scenes/LevelParts.h"
#include "content/sky/IslandMeshBuilder.h"
#include "engine/SceneObject.h"
#include "engine/authoring/TemplateBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "world/Ground.h"

namespace freefall {

void GroundBuilder::Build(LevelParts& parts, const GroundTuning& tuning, const engine::Color& fogColour) {
    // Drawn with the see-through pass, so the level run's fog can fade the island away.
    auto island = std::make_shared<engine::Material>("Lit");
    island->SetName(ISLAND);
    island->SetMainColor(engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    island->SetMode(engine::RenderingMode::Transparent);
    auto sea = std::make_shared<engine::Material>("Lit");
    sea->SetName(SEA);

    engine::Color fog = fogColour;
    // The caller's alpha is dropped: the sprite starts at the first bound, 0.25 by default.
    fog.a = tuning.fakeFogBounds[0];
    // Never narrower than two island diameters, however small the sea is set; the defaults give
    // max(5000, 600) = 5000.
    const float fogSize = std::max(tuning.seaSize, tuning.islandRadius * 4.0f);

    // The tuning's centre holds x and z, so its second value goes into the third coordinate.
    engine::SceneObject& ground =
        engine::TemplateBuilder(*parts.world, GROUND)
            .At({tuning.centre[0], tuning.startAltitude, tuning.centre[1]})
            .Child(SEA,
                   [&](engine::TemplateBuilder& b) {
                       b.Add<engine::MeshRenderer>(IslandMeshBuilder::BuildSea(tuning), sea);
                   })
            .Child(ISLAND,
                   [&](engine::TemplateBuilder& b) {
                       b.Add<engine::MeshRenderer>(IslandMeshBuilder::BuildIsland(tuning), island);
                   })
            .Child(FAKE_FOG,
                   [&](engine::TemplateBuilder& b) {
                       // Lying flat above the land, its face towards the sky.
                       b.At({0.0f, tuning.fakeFogHeight, 0.0f})
                           .Euler({90.0f, 0.0f, 0.0f})
                           .Add<engine::SpriteRenderer>(nullptr, fog,
                                                        [fogSize](engine::SpriteRenderer& sprite) {
                                                            sprite.SetSize(engine::Vector2{fogSize});
                                                        });
                   })
            .Add<Ground>([&tuning](Ground& rising) {
                rising._maxAltitude = tuning.maxAltitude;
                rising._fakeFogBounds = {tuning.fakeFogBounds[0], tuning.fakeFogBounds[1]};
                rising._fakeFog = rising.Owner().FindChild(FAKE_FOG)->GetComponent<engine::SpriteRenderer>();
            })
            .BuildObject(parts.root);
    parts.ground = ground.GetComponent<Ground>();
    // This is the same material object the island's renderer was given above, not a second one
    // with equal settings.
    parts.groundIslandMaterial = island;
}

}  // namespace freefall
