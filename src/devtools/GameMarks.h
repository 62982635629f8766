#pragma once
// The game's tuning members shown in the inspector. Safe to call more than once.
namespace Tessiv {

void RegisterGameMarks();

}  // namespace Tessiv
