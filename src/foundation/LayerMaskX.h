#pragma once
// Layer masks as the physics queries and cameras take them (bit n = layer n).
#include <cstdint>

namespace VelmoraTools {

class LayerMaskX {
public:
    // True when the mask already holds the layer's bit.
    static bool Contains(uint32_t mask, int layer) {
        if (layer < 0 || layer >= 32) return false;
        return (mask | (1u << layer)) == mask;
    }
};

}  // namespace VelmoraTools
