#pragma once
// Knuth's subtractive generator with the seeding of Numerical Recipes' ran3 (the
// second cursor starts 21 places after the first). Shuffles and seeded picks use
// it so that a seed gives the same order on every platform and in every build.
#include <array>
#include <cstdint>

namespace VelmoraTools {

class SubtractiveRandom {
public:
    static constexpr int32_t MODULUS = 2147483647;
    static constexpr int32_t SEED_CONSTANT = 161803398;

    explicit SubtractiveRandom(int32_t seed);

    // The next value in [0, 2147483646].
    int32_t NextRaw();
    // NextRaw() / 2147483647, in [0, 1).
    double Sample();
    // floor(Sample() * n).
    int32_t Next(int32_t n);

    // The system's millisecond tick count, wrapped to 32 bits: the seed of unseeded helpers.
    static int32_t SeedFromTicks();

private:
    static constexpr int STATE_SIZE = 56;  // words 1..55 are used, word 0 never
    std::array<int32_t, STATE_SIZE> m_state{};
    int m_first = 0;
    int m_second = 21;
};

}  // namespace VelmoraTools
