#pragma once
// How a change of music or ambience goes from the old clip to the new one.
namespace freefall {

enum class Transition { None = 0, Fade = 1, CrossFade = 2 };

}  // namespace freefall
