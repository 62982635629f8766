/*
 * Assembles the cloud spawner of a level and warms up the pools of its templates. The spawn points
 * become numbered children of the spawner object, and the spawner then finds them again by those
 * names. Templates come from the world's shared list, so they are not children of this object.
 */
#include "content/sky/CloudsBuilder.h"

#include <fmt/format.h>

#include "content/scenes/LevelParts.h"
#include "content/sky/CloudTemplates.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/authoring/TemplateBuilder.h"
#include "foundation/Pool.h"
#include "world/CloudSpawner.h"

namespace freefall {

void CloudsBuilder::Build(LevelParts& parts, const CloudsTuning& tuning) {
    engine::World& world = *parts.world;
    const std::vector<engine::Ref<engine::SceneObject>>& templates = CloudTemplates::For(world, tuning);

    engine::TemplateBuilder clouds(world, CLOUDS);
    // Names run from SpawnPoint0 up to SpawnPoint4 for the five default points. The lookup below
    // formats the same names, so the two must change together.
    for (size_t i = 0; i < tuning.spawnPoints.size(); ++i) {
        const CloudsTuning::Point& at = tuning.spawnPoints[i];
        clouds.Child(fmt::format("SpawnPoint{0}", i), [&at](engine::TemplateBuilder& point) {
            point.At({at[0], at[1], at[2]});
        });
    }
    clouds.Add<CloudSpawner>([&tuning, &templates](CloudSpawner& spawner) {
        spawner._timeBetweenCloud = {tuning.timeBetweenCloud[0], tuning.timeBetweenCloud[1]};
        spawner._cloudTemplates = templates;
        for (size_t i = 0; i < tuning.spawnPoints.size(); ++i)
            spawner._spawnPoints.emplace_back(spawner.Owner().FindChild(fmt::format("SpawnPoint{0}", i)));
    });
    engine::SceneObject& spawnerObject = clouds.BuildObject(parts.root);
    parts.clouds = spawnerObject.GetComponent<CloudSpawner>();

    // A scene without a pool just skips the warm-up. With the defaults, four shapes at three each
    // ask for 12 pooled clouds.
    if (Pool* pool = Pool::Exists() ? Pool::Instance() : nullptr) {
        for (const engine::Ref<engine::SceneObject>& cloud : templates) {
            if (cloud) pool->PrewarmPool(*cloud, tuning.prewarmPerShape);
        }
    }
}

}  // namespace freefall
