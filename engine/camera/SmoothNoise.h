#pragma once
// One-dimensional gradient noise for camera shake: smooth (its first and second
// derivatives are continuous), in [-1, 1], zero on whole numbers, and the same for the
// same seed on every platform because the lattice hash is our own integer code.
// The lattice repeats every PERIOD units, so a caller keeping a long-running time in
// double can wrap it by PERIOD without a seam and without losing float precision.
#include <cstdint>

namespace engine {

class SmoothNoise {
public:
    static constexpr double PERIOD = 65536.0;

    // The noise at `x` for the stream `seed`; different seeds give unrelated curves.
    static float Sample(float x, uint32_t seed);
    // The same for a time kept in double, wrapped by PERIOD before it becomes a float.
    static float Sample(double x, uint32_t seed);
    // The lattice gradient at whole number `cell`, in [-1, 1].
    static float Gradient(int64_t cell, uint32_t seed);
};

}  // namespace engine
