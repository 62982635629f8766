#pragma once
// Escape on desktop, back on Android.
namespace freefall {

// Closes an ad that is showing, like its close button; returns false when none was showing.
bool CloseShowingAd();
// Closes an ad that is showing; otherwise asks the program to quit.
void PressBack();

}  // namespace freefall
