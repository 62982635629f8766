#pragma once
// Which bones move one vertex and by how much: up to four influences, weights summing to 1.
#include <array>
#include <cstdint>

namespace engine {

struct BoneWeights {
    std::array<uint8_t, 4> boneIndices{0, 0, 0, 0};
    std::array<float, 4> weights{1.0f, 0.0f, 0.0f, 0.0f};

    // Fully bound to one bone.
    static constexpr BoneWeights Single(uint8_t bone) {
        return BoneWeights{{bone, 0, 0, 0}, {1.0f, 0.0f, 0.0f, 0.0f}};
    }
    // Shared between two bones, `toSecond` going to the second.
    static constexpr BoneWeights Blend(uint8_t first, uint8_t second, float toSecond) {
        return BoneWeights{{first, second, 0, 0}, {1.0f - toSecond, toSecond, 0.0f, 0.0f}};
    }

    bool operator==(const BoneWeights&) const = default;
};

}  // namespace engine
