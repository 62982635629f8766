#pragma once
// White noise from its own small generator, so a sound is the same every run and
// making sounds never moves the game's shared random stream.
#include <cstdint>

namespace freefall::synth {

class WhiteNoise {
public:
    explicit WhiteNoise(uint32_t seed) : m_state(seed == 0 ? 0x9E3779B9u : seed) {}

    // Uniform in [-1, 1).
    float Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(static_cast<int32_t>(m_state)) * (1.0f / 2147483648.0f);
    }

private:
    uint32_t m_state;
};

}  // namespace freefall::synth
