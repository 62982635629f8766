#pragma once
// Places the glyphs and inline sprites of styled runs into lines inside a rectangle:
// word wrapping at spaces (a word longer than the line breaks between characters),
// explicit '\n' breaks, kerning, and horizontal and vertical alignment.
#include <memory>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/RichTextRun.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/UiQuad.h"
#include "engine/ui/UiRect.h"

namespace engine {

class SpriteRegistry;

class TextLayout {
public:
    struct Settings {
        Font* regular = nullptr;
        Font* bold = nullptr;  // runs fall back to the regular font without it
        const SpriteRegistry* sprites = nullptr;
        UiRect rect;
        TextAlignH alignH = TextAlignH::Left;
        TextAlignV alignV = TextAlignV::Top;
        bool wrap = false;
        float lineSpacing = 1.0f;
        float baseSize = 14.0f;      // line height of empty lines
        float pixelsPerUnit = 0.0f;  // screen pixels per unit; 0 unknown
    };

    struct Result {
        std::vector<UiQuad> quads;
        Vector2 size{0.0f};  // widest line (trailing spaces excluded) and total height
        int lineCount = 0;
    };

    static Result Build(const std::vector<RichTextRun>& runs, const Settings& settings);
};

}  // namespace engine
