#pragma once
// Escape on desktop, back on Android.
namespace freefall {

// Closes an ad that is showing, like its close button; otherwise asks the game to quit.
void PressBack();

}  // namespace freefall
