/*
 * Build works in four passes: runs become one flat list of items, the items are cut into lines,
 * the lines are measured, and quads are placed from the top line down. A line is just a range of
 * indices into that list. Measuring and placing both ask KernBefore with the line's own start, so
 * the widths used for alignment match where the pen really goes. Coordinates have y up, so a
 * descent counts as a negative number.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/SpriteRegistry.h"

namespace engine {

namespace {

enum class ItemKind { Glyph, Sprite, Newline };

// One glyph, inline sprite or line break. Newline items fall between the line ranges, so they are
// neither measured nor placed.
struct Item {
    ItemKind kind = ItemKind::Glyph;
    uint32_t codepoint = 0;
    Font* font = nullptr;
    float size = 0.0f;
    Color color{1.0f};
    Font::Glyph glyph;
    std::shared_ptr<const Sprite> sprite;
    float advance = 0.0f;
    bool space = false;
};

// Decodes one UTF-8 sequence; malformed bytes read as U+FFFD one byte at a time.
uint32_t NextCodepoint(const std::string& text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    uint32_t cp = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        ++at;
        return 0xFFFD;
    }
    // A sequence cut short by the end of the text costs one byte; the next call goes on with the
    // byte after the lead.
    if (at + length > text.size()) {
        ++at;
        return 0xFFFD;
    }
    // Each continuation byte adds its low six bits. For E2 82 AC the lead leaves 0x2, then 0x82,
    // then 0x20AC, the euro sign.
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return cp;
}

// These are the places where a line may wrap. The no-break space U+00A0 is not among them.
bool IsSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}

// Kerning between an item and the one before it. It is zero at the start of a line, next to a
// sprite and across a change of font or size, as a pair value belongs to one font at one size.
float KernBefore(const std::vector<Item>& items, size_t index, size_t lineStart) {
    if (index == lineStart || index == 0) return 0.0f;
    const Item& previous = items[index - 1];
    const Item& current = items[index];
    if (previous.kind != ItemKind::Glyph || current.kind != ItemKind::Glyph) return 0.0f;
    if (previous.font != current.font || previous.size != current.size) return 0.0f;
    return current.font->Kerning(previous.codepoint, current.codepoint, current.size);
}

// A half-open range of item indices: end is one past the last item.
struct Line {
    size_t begin = 0;
    size_t end = 0;
};

}  // namespace

TextLayout::Result TextLayout::Build(const std::vector<RichTextRun>& runs, const Settings& settings) {
    Result result;
    if (settings.regular == nullptr) return result;
    const float unitPixels = settings.pixelsPerUnit;

    std::vector<Item> items;
    for (const RichTextRun& run : runs) {
        Font* font = run.bold && settings.bold != nullptr ? settings.bold : settings.regular;
        if (run.IsSprite()) {
            std::shared_ptr<const Sprite> sprite =
                settings.sprites != nullptr ? settings.sprites->Find(run.spriteName) : nullptr;
            if (!sprite) continue;  // unknown names take no space
            Item item;
            item.kind = ItemKind::Sprite;
            item.font = font;
            item.size = run.size;
            item.color = Color{1.0f, 1.0f, 1.0f, run.color.a};  // sprites keep their own colours
            item.sprite = std::move(sprite);
            // A sprite is as tall as its font from descent to ascent and keeps its aspect. With
            // ascent 12, descent -4 and a 32 by 16 region it is 16 high and 32 wide.
            item.advance = (font->Ascent(run.size) - font->Descent(run.size)) * item.sprite->Aspect();
            items.push_back(std::move(item));
            continue;
        }
        for (size_t at = 0; at < run.text.size();) {
            const uint32_t cp = NextCodepoint(run.text, at);
            Item item;
            item.font = font;
            item.size = run.size;
            item.color = run.color;
            if (cp == '\n') {
                item.kind = ItemKind::Newline;
                items.push_back(std::move(item));
                continue;
            }
            // Dropping '\r' makes "\r\n" a single line break.
            if (cp == '\r') continue;
            item.codepoint = cp == '\t' ? ' ' : cp;
            item.space = IsSpace(cp);
            item.glyph = font->GetGlyph(item.codepoint, run.size, unitPixels * run.size);
            item.advance = item.glyph.advance;
            items.push_back(std::move(item));
        }
    }

    // Break into lines.
    const float maxWidth = settings.rect.width;
    std::vector<Line> lines;
    size_t lineStart = 0;
    size_t breakAt = 0;  // first item after the last space of the line; 0: none yet
    float x = 0.0f;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind == ItemKind::Newline) {
            lines.push_back({lineStart, i});
            lineStart = i + 1;
            breakAt = 0;
            x = 0.0f;
            continue;
        }
        float step = KernBefore(items, i, lineStart) + items[i].advance;
        // A space may run past the edge, so it does not open the next line. The test i > lineStart
        // leaves at least one item on a line, even one wider than the rectangle.
        if (settings.wrap && maxWidth > 0.0f && !items[i].space && i > lineStart && x + step > maxWidth) {
            // With width 50 and items 10 wide, "aaa bbb" overflows at the second b (item 5).
            // breakAt is 4, so the line takes items 0 to 3 and x is summed again from the first b,
            // giving 10 before the second is added.
            const size_t next = breakAt > lineStart ? breakAt : i;
            lines.push_back({lineStart, next});
            lineStart = next;
            breakAt = 0;
            x = 0.0f;
            for (size_t j = lineStart; j < i; ++j) x += KernBefore(items, j, lineStart) + items[j].advance;
            step = KernBefore(items, i, lineStart) + items[i].advance;
        }
        x += step;
        if (items[i].space) breakAt = i + 1;
    }
    // The last line is closed even when it holds nothing, so empty text counts as one line and a
    // final '\n' adds another.
    lines.push_back({lineStart, items.size()});

    // Measure lines.
    struct Metrics {
        float width = 0.0f;
        float ascent = 0.0f;
        float descent = 0.0f;
        float height = 0.0f;
    };
    std::vector<Metrics> metrics(lines.size());
    float totalHeight = 0.0f;
    for (size_t l = 0; l < lines.size(); ++l) {
        Metrics& m = metrics[l];
        // Trailing spaces are left out of the width, so centred and right-aligned lines sit by
        // their last visible item. They still count towards the line's height.
        size_t visibleEnd = lines[l].end;
        while (visibleEnd > lines[l].begin && items[visibleEnd - 1].space) --visibleEnd;
        float lineGap = 0.0f;
        bool any = false;
        float pen = 0.0f;
        for (size_t i = lines[l].begin; i < lines[l].end; ++i) {
            const Item& item = items[i];
            if (i < visibleEnd) {
                pen += KernBefore(items, i, lines[l].begin) + item.advance;
                m.width = pen;
            }
            m.ascent = std::max(m.ascent, item.font->Ascent(item.size));
            m.descent = std::min(m.descent, item.font->Descent(item.size));
            lineGap = std::max(lineGap, item.font->LineGap(item.size));
            any = true;
        }
        if (!any) {
            m.ascent = settings.regular->Ascent(settings.baseSize);
            m.descent = settings.regular->Descent(settings.baseSize);
            lineGap = settings.regular->LineGap(settings.baseSize);
        }
        // With ascent 12, descent -4, gap 2 and spacing 1.5 the line takes 18 * 1.5 = 27 units.
        m.height = (m.ascent - m.descent + lineGap) * settings.lineSpacing;
        totalHeight += m.height;
        result.size.x = std::max(result.size.x, m.width);
    }
    result.size.y = totalHeight;
    result.lineCount = static_cast<int>(lines.size());

    // Place.
    const UiRect& rect = settings.rect;
    // For a rectangle from 0 to 100 and text 40 high, the first line starts at 100 for Top, 70 for
    // Middle and 40 for Bottom. Text too tall for the rectangle is not cut; in the middle it
    // sticks out equally at both ends.
    float top = rect.y + rect.height;
    if (settings.alignV == TextAlignV::Middle) top -= (rect.height - totalHeight) * 0.5f;
    if (settings.alignV == TextAlignV::Bottom) top = rect.y + totalHeight;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Metrics& m = metrics[l];
        // The baseline is taken before top moves on, so the line gap and extra spacing fall below
        // the line.
        const float baseline = top - m.ascent;
        top -= m.height;
        float pen = rect.x;
        if (settings.alignH == TextAlignH::Center) pen += (rect.width - m.width) * 0.5f;
        if (settings.alignH == TextAlignH::Right) pen += rect.width - m.width;
        for (size_t i = lines[l].begin; i < lines[l].end; ++i) {
            const Item& item = items[i];
            pen += KernBefore(items, i, lines[l].begin);
            UiQuad quad;
            quad.color = item.color;
            if (item.kind == ItemKind::Sprite) {
                const float bottom = baseline + item.font->Descent(item.size);
                const float height = item.font->Ascent(item.size) - item.font->Descent(item.size);
                quad.corners[0] = {pen, bottom};
                quad.corners[1] = {pen + item.advance, bottom};
                quad.corners[2] = {pen + item.advance, bottom + height};
                quad.corners[3] = {pen, bottom + height};
                quad.texture = item.sprite->Texture();
                quad.texRect = item.sprite->TexRect();
                result.quads.push_back(std::move(quad));
            } else if (item.glyph.visible) {
                const Vector4& box = item.glyph.box;
                quad.corners[0] = {pen + box.x, baseline + box.y};
                quad.corners[1] = {pen + box.z, baseline + box.y};
                quad.corners[2] = {pen + box.z, baseline + box.w};
                quad.corners[3] = {pen + box.x, baseline + box.w};
                quad.texture = item.font->Atlas();
                quad.texRect = item.glyph.texRect;
                result.quads.push_back(std::move(quad));
            }
            // Glyphs that are not visible add no quad but still move the pen.
            pen += item.advance;
        }
    }
    return result;
}

}  // namespace engine
