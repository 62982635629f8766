#pragma once
// The kinds of enemy a wave throws; they index the spawner's enemy templates.
#include <cstdint>

namespace freefall {

enum class EEnemyType : int32_t { TypeA = 0, TypeB = 1, TypeC = 2 };

}  // namespace freefall
