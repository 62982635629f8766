#pragma once
// The reticle's two sprites, drawn in code: a ring with a centre dot, and the hit
// marker's four ticks pointing at the centre. White, so the sprite colour tints them.
#include <memory>

namespace engine {
class Texture;
}

namespace freefall {

class ReticleTextures {
public:
    static constexpr int SIZE = 128;  // pixels a side

    // Made once and shared.
    static std::shared_ptr<engine::Texture> Ring();
    static std::shared_ptr<engine::Texture> HitMarker();
};

}  // namespace freefall
