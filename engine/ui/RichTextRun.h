#pragma once
// A stretch of text in one style, or one inline sprite, as read from rich text.
#include <string>

#include "engine/Math.h"

namespace engine {

struct RichTextRun {
    std::string text;        // UTF-8; empty for a sprite
    std::string spriteName;  // set for an inline sprite
    float size = 0.0f;
    bool bold = false;
    Color color{1.0f};

    bool IsSprite() const { return !spriteName.empty(); }
    bool operator==(const RichTextRun&) const = default;
};

}  // namespace engine
