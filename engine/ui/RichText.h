#pragma once
// Reads the rich-text tags of interface text into styled runs:
//   <b>..</b>, <size=24>..</size> (also <size=150%>), <color=#RRGGBB> or <color=#RRGGBBAA>
//   or a colour name ..</color>, and <sprite name=NAME> (quotes optional).
// Anything that is not a well-formed tag, and closing tags with nothing open, stay in the
// text as written.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/RichTextRun.h"

namespace engine {

class RichText {
public:
    struct Style {
        float size = 14.0f;
        bool bold = false;
        Color color{1.0f};
    };

    static std::vector<RichTextRun> Parse(std::string_view text, const Style& base);
    // #RRGGBB, #RRGGBBAA or one of a few names (white, black, red, green, blue, yellow,
    // grey, gray, orange, cyan, magenta).
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
