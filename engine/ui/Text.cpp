/*
 * Turns the widget's string and style into quads: the string becomes styled runs, either parsed
 * for tags or taken whole as one run, and TextLayout places them. No layout is kept, so Layout,
 * PreferredSize and AppendQuads each lay the text out again from the current fields.
 */
#include "engine/ui/Text.h"

#include "engine/Log.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteRegistry.h"

namespace engine {

Text::Text() : m_font(Font::Default()), m_boldFont(Font::DefaultBold()) {
    // Text catches touches only when asked to; a label over a button must not steal them.
    SetRaycastTarget(false);
}

void Text::SetFontSize(float size) {
    // The negated test also turns away NaN, which a test for size <= 0 would let through.
    if (!(size > 0.0f)) {
        Log::Error("Text font size {0} ignored: it must be positive", size);
        return;
    }
    m_fontSize = size;
}

TextLayout::Result Text::Layout(const UiRect& rect, float pixelsPerUnit) const {
    return LayoutWrapped(rect, pixelsPerUnit, m_wordWrap);
}

TextLayout::Result Text::LayoutWrapped(const UiRect& rect, float pixelsPerUnit, bool wrap) const {
    const RichText::Style style{m_fontSize, false, TintedColor()};
    std::vector<RichTextRun> runs;
    if (m_richText) {
        runs = RichText::Parse(m_text, style);
    } else {
        // One run carries the whole string, so tags show up as typed.
        runs.push_back(RichTextRun{m_text, {}, style.size, style.bold, style.color});
    }
    TextLayout::Settings settings;
    settings.regular = m_font.get();
    settings.bold = m_boldFont.get();
    settings.sprites = &SpriteRegistry::Shared();
    settings.rect = rect;
    settings.alignH = m_alignH;
    settings.alignV = m_alignV;
    settings.wrap = wrap;
    settings.lineSpacing = m_lineSpacing;
    settings.baseSize = m_fontSize;
    settings.pixelsPerUnit = pixelsPerUnit;
    return TextLayout::Build(runs, settings);
}

Vector2 Text::PreferredSize() const {
    // With wrapping off the rectangle only moves the quads, which are dropped here, so an empty
    // one does.
    return LayoutWrapped(UiRect{}, 0.0f, false).size;
}

void Text::AppendQuads(const UiRect& rect, float pixelsPerUnit, std::vector<UiQuad>& out) const {
    if (!m_font) return;
    TextLayout::Result layout = Layout(rect, pixelsPerUnit);
    out.insert(out.end(), std::make_move_iterator(layout.quads.begin()),
               std::make_move_iterator(layout.quads.end()));
}

}  // namespace engine
