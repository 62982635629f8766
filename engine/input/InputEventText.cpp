/*
 * Writes input events as text and reads them back, both through the one name table KIND_NAMES.
 * Reading splits the line into words, finds the kind by its name, checks the word count for that
 * kind and then reads each number strictly. The result is built in a local event and copied out at
 * the end, so a refused line leaves the caller's event as it was.
 */
#include "engine/input/InputEventText.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <utility>

namespace engine {
namespace {

using Kind = InputEvent::Kind;

// Both directions use this table, so a new kind needs an entry here and the right branch in the
// writer and the parser.
constexpr std::pair<Kind, std::string_view> KIND_NAMES[] = {
    {Kind::TouchBegin, "touch-begin"}, {Kind::TouchMove, "touch-move"},
    {Kind::TouchEnd, "touch-end"},     {Kind::TouchCancel, "touch-cancel"},
    {Kind::KeyDown, "key-down"},       {Kind::KeyUp, "key-up"},
    {Kind::MouseMove, "mouse-move"},   {Kind::MouseButtonDown, "mouse-down"},
    {Kind::MouseButtonUp, "mouse-up"},
};

// Finger ids and mouse buttons a device can report; anything past them is a damaged line.
constexpr int MAX_FINGER = 1023;
// Wider than what Input accepts: buttons 3 to 15 can be read, but Input ignores them.
constexpr int MAX_MOUSE_BUTTON = 15;
// The longest event has four words, so a count of five or more fails for every kind.
constexpr size_t MAX_WORDS = 5;

bool IsTouch(Kind kind) {
    return kind == Kind::TouchBegin || kind == Kind::TouchMove || kind == Kind::TouchEnd ||
           kind == Kind::TouchCancel;
}

bool IsKey(Kind kind) {
    return kind == Kind::KeyDown || kind == Kind::KeyUp;
}

bool IsMouseButton(Kind kind) {
    return kind == Kind::MouseButtonDown || kind == Kind::MouseButtonUp;
}

// Splits on spaces into at most MAX_WORDS + 1 words (one more tells "too many").
size_t Split(std::string_view text, std::array<std::string_view, MAX_WORDS + 1>& words) {
    // The words are views into the text, which has to outlive them. Only spaces separate; a tab
    // stays part of its word.
    size_t count = 0;
    size_t at = 0;
    while (at < text.size() && count < words.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        // Reached with trailing spaces, which must not add an empty word.
        if (at >= text.size()) break;
        // For the last word find returns npos, which the minimum turns into the end of the text.
        const size_t end = std::min(text.find(' ', at), text.size());
        words[count++] = text.substr(at, end - at);
        at = end;
    }
    return count;
}

bool ReadInt(std::string_view word, int low, int high, const char* what, int& value, std::string& problem) {
    // The whole word has to be used up, so "12x" fails. A number outside the limits has already
    // been stored in value when the call returns false.
    const auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || stop != word.data() + word.size() || value < low || value > high) {
        problem = fmt::format("{} '{}' is not a whole number from {} to {}", what, word, low, high);
        return false;
    }
    return true;
}

bool ReadFloat(std::string_view word, float& value, std::string& problem) {
    const auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars accepts "inf" and "nan", so finiteness needs its own test.
    if (error != std::errc() || stop != word.data() + word.size() || !std::isfinite(value)) {
        problem = fmt::format("position '{}' is not a finite number", word);
        return false;
    }
    return true;
}

}  // namespace

void AppendInputEventText(std::string& out, const InputEvent& event) {
    std::string_view name = "touch-begin";
    // The view points at a string literal in the table and stays valid after the loop.
    for (const auto& [kind, text] : KIND_NAMES)
        if (kind == event.kind) name = text;
    auto to = std::back_inserter(out);
    if (IsTouch(event.kind)) {
        fmt::format_to(to, "{} {} {} {}", name, event.fingerId, event.position.x, event.position.y);
    } else if (IsKey(event.kind)) {
        fmt::format_to(to, "{} {}", name, static_cast<int>(event.key));
    } else if (IsMouseButton(event.kind)) {
        fmt::format_to(to, "{} {} {} {}", name, event.mouseButton, event.position.x, event.position.y);
    } else {
        fmt::format_to(to, "{} {} {}", name, event.position.x, event.position.y);
    }
}

bool ParseInputEventText(std::string_view text, InputEvent& event, std::string& problem) {
    std::array<std::string_view, MAX_WORDS + 1> words;
    const size_t count = Split(text, words);
    if (count == 0) {
        problem = "no event";
        return false;
    }
    const auto* named = std::find_if(std::begin(KIND_NAMES), std::end(KIND_NAMES),
                                     [&](const auto& entry) { return entry.second == words[0]; });
    if (named == std::end(KIND_NAMES)) {
        problem = fmt::format("'{}' is not an input event", words[0].substr(0, 40));
        return false;
    }
    InputEvent read;
    read.kind = named->first;
    // The count includes the name: "key-down 5 6" has three words where two are expected, and the
    // message says that key-down takes 1 number.
    const size_t expected = IsKey(read.kind) ? 2 : read.kind == Kind::MouseMove ? 3 : 4;
    if (count != expected) {
        problem = fmt::format("{} takes {} number{}", words[0], expected - 1, expected == 2 ? "" : "s");
        return false;
    }
    if (IsKey(read.kind)) {
        int key = 0;
        if (!ReadInt(words[1], 1, KEY_CODE_COUNT - 1, "key", key, problem)) return false;
        read.key = static_cast<KeyCode>(key);
    } else {
        // Index of the next word to read. A finger or button takes word 1 and moves X and Y to
        // words 2 and 3; for mouse-move they are words 1 and 2.
        size_t position = 1;
        if (IsTouch(read.kind) &&
            !ReadInt(words[position++], 0, MAX_FINGER, "finger", read.fingerId, problem))
            return false;
        if (IsMouseButton(read.kind) &&
            !ReadInt(words[position++], 0, MAX_MOUSE_BUTTON, "mouse button", read.mouseButton, problem))
            return false;
        if (!ReadFloat(words[position], read.position.x, problem) ||
            !ReadFloat(words[position + 1], read.position.y, problem))
            return false;
    }
    event = read;
    return true;
}

}  // namespace engine
