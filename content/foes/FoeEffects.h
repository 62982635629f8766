#pragma once
// The small pooled pieces the foes leave behind: a burst of particles (the death puff,
// the spark of a critical hit) that hands itself back when it has faded, and the
// tumbling stand-in of an enemy's backpack thrown off at death.
#include "content/foes/EnemiesTuning.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace freefall {

class FoeEffects {
public:
    static engine::SceneObject& Burst(engine::World& world, const std::string& name,
                                      const BurstTuning& tuning);
    static engine::SceneObject& PackPlaceholder(engine::World& world, float lifetime);

    // The backpack's box, in its own bone's space.
    static constexpr float PACK_WIDTH = 0.34f;
    static constexpr float PACK_HEIGHT = 0.42f;
    static constexpr float PACK_DEPTH = 0.16f;
};

}  // namespace freefall
