#pragma once
// Stage of one finger (or the mouse as finger 0) as the interface sees it.
namespace engine {

enum class UiPointerPhase { Began, Moved, Stationary, Ended, Canceled };

}  // namespace engine
