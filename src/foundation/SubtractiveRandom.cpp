#include "foundation/SubtractiveRandom.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace VelmoraTools {

namespace {
// Every subtraction wraps like 32-bit hardware arithmetic: a seed larger than the
// seeding constant makes the first words negative, and the sequence must still be
// the one other implementations of this generator produce for that seed.
int32_t WrappingSubtract(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
}  // namespace

SubtractiveRandom::SubtractiveRandom(int32_t seed) {
    const int32_t magnitude =
        seed == std::numeric_limits<int32_t>::min() ? MODULUS : (seed < 0 ? -seed : seed);
    int32_t current = SEED_CONSTANT - magnitude;
    m_state[55] = current;
    int32_t previous = 1;
    for (int i = 1; i < 55; ++i) {
        const int slot = (21 * i) % 55;
        m_state[slot] = previous;
        previous = WrappingSubtract(current, previous);
        if (previous < 0) previous += MODULUS;
        current = m_state[slot];
    }
    for (int pass = 1; pass <= 4; ++pass) {
        for (int i = 1; i < 56; ++i) {
            m_state[i] = WrappingSubtract(m_state[i], m_state[1 + (i + 30) % 55]);
            if (m_state[i] < 0) m_state[i] += MODULUS;
        }
    }
}

int32_t SubtractiveRandom::NextRaw() {
    if (++m_first >= 56) m_first = 1;
    if (++m_second >= 56) m_second = 1;
    int32_t value = WrappingSubtract(m_state[m_first], m_state[m_second]);
    if (value == MODULUS) --value;
    if (value < 0) value += MODULUS;
    m_state[m_first] = value;
    return value;
}

double SubtractiveRandom::Sample() {
    return static_cast<double>(NextRaw()) / static_cast<double>(MODULUS);
}

int32_t SubtractiveRandom::Next(int32_t n) {
    return static_cast<int32_t>(std::floor(Sample() * n));
}

int32_t SubtractiveRandom::SeedFromTicks() {
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(sinceBoot).count();
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(milliseconds)));
}

}  // namespace VelmoraTools
