#pragma once
// Bit masks over the 32 object layers, as taken by the physics queries.
#include <cstdint>
#include <initializer_list>

namespace engine {

struct LayerMask {
    static constexpr uint32_t ALL = 0xFFFFFFFFu;
    static constexpr uint32_t NONE = 0u;

    static constexpr uint32_t Of(std::initializer_list<int> layers) {
        uint32_t mask = 0;
        for (int layer : layers) {
            if (layer >= 0 && layer < 32) mask |= 1u << layer;
        }
        return mask;
    }
    static constexpr bool Contains(uint32_t mask, int layer) {
        return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
    }
};

}  // namespace engine
