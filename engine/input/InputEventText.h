#pragma once
// One raw input event as a line of words, for recordings that must play back exactly:
//   touch-begin|touch-move|touch-end|touch-cancel FINGER X Y
//   key-down|key-up KEY                      (KEY: the KeyCode's number)
//   mouse-move X Y
//   mouse-down|mouse-up BUTTON X Y
// Positions are pixels, origin bottom-left, written in the shortest form that reads back
// to the same float.
#include <string>
#include <string_view>

#include "engine/input/InputEvent.h"

namespace engine {

// Appends the words of `event` to `out` (no newline).
void AppendInputEventText(std::string& out, const InputEvent& event);

// Reads the words of one event. False, with `problem` saying what is wrong, for anything
// else: an unknown kind, a missing or extra word, a number out of range, a position that
// is not finite.
bool ParseInputEventText(std::string_view text, InputEvent& event, std::string& problem);

}  // namespace engine
