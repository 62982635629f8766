#pragma once
// Two-dimensional gradient noise in 0..1 (0.5 on every lattice point), smooth, and the
// same on every platform: the permutation comes from our own fixed shuffle.
namespace VelmoraTools::Cameras {

class PerlinNoise {
public:
    static float Sample(float x, float y);
};

}  // namespace VelmoraTools::Cameras
