#pragma once
// The cloud templates of a world, built once from the clouds' tuning and reused by every
// level load: each a trigger on the cloud layer with its Cloud component, a child that
// takes the random size and, under it, the faceted mesh turning slowly about the vertical.
// Every template also serves as a fog cloud (the spawner picks any of them for that).
#include <vector>

#include "content/sky/CloudsTuning.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace freefall {

class CloudTemplates {
public:
    static constexpr const char* SCALE_CHILD = "Scale";
    static constexpr const char* VISUAL_CHILD = "Scale/Visual";

    // The templates of `world`, built on first use (and again once they are gone).
    static const std::vector<engine::Ref<engine::SceneObject>>& For(engine::World& world,
                                                                    const CloudsTuning& tuning);
    // One template, as For builds it.
    static engine::SceneObject& Build(engine::World& world, const CloudsTuning& tuning,
                                      const CloudsTuning::Shape& shape);
};

}  // namespace freefall
