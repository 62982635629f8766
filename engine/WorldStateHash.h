#pragma once
// A fingerprint of everything a run's outcome shows: every object of the running
// scenes (name, active flag, pose), the clocks and the shared random generator.
// Two runs with the same seed and the same input must give the same value.
#include <cstdint>

namespace engine {

class World;

uint64_t WorldStateHash(const World& world);

}  // namespace engine
