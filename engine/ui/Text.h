#pragma once
// A block of text in DejaVu Sans (bold for <b>), with rich-text tags read by RichText.
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Widget.h"

namespace engine {

class Text : public Widget {
public:
    static constexpr float DEFAULT_FONT_SIZE = 14.0f;

    Text();

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    float FontSize() const { return m_fontSize; }
    // Sizes that are not positive are logged and ignored.
    void SetFontSize(float size);
    TextAlignH AlignH() const { return m_alignH; }
    void SetAlignH(TextAlignH align) { m_alignH = align; }
    TextAlignV AlignV() const { return m_alignV; }
    void SetAlignV(TextAlignV align) { m_alignV = align; }
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wrap) { m_wordWrap = wrap; }
    bool RichTextEnabled() const { return m_richText; }
    void SetRichTextEnabled(bool enabled) { m_richText = enabled; }
    float LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing) { m_lineSpacing = spacing; }
    const std::shared_ptr<engine::Font>& Font() const { return m_font; }
    void SetFont(std::shared_ptr<engine::Font> font) { m_font = std::move(font); }
    const std::shared_ptr<engine::Font>& BoldFont() const { return m_boldFont; }
    void SetBoldFont(std::shared_ptr<engine::Font> font) { m_boldFont = std::move(font); }

    // Lines and glyphs placed inside `rect` (local units).
    TextLayout::Result Layout(const UiRect& rect, float pixelsPerUnit = 0.0f) const;
    // Size of the text on one line per '\n', without wrapping.
    Vector2 PreferredSize() const;
    float PreferredWidth() const { return PreferredSize().x; }

    void AppendQuads(const UiRect& rect, float pixelsPerUnit, std::vector<UiQuad>& out) const override;

private:
    TextLayout::Result LayoutWrapped(const UiRect& rect, float pixelsPerUnit, bool wrap) const;

    std::string m_text;
    float m_fontSize = DEFAULT_FONT_SIZE;
    TextAlignH m_alignH = TextAlignH::Left;
    TextAlignV m_alignV = TextAlignV::Top;
    bool m_wordWrap = true;
    bool m_richText = true;
    float m_lineSpacing = 1.0f;
    std::shared_ptr<engine::Font> m_font;
    std::shared_ptr<engine::Font> m_boldFont;
};

}  // namespace engine
