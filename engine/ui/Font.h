#pragma once
// A TrueType font rasterised on demand into one growing atlas texture. Glyphs are baked
// at the nearest of a few pixel sizes at or above the size they are shown at, so small
// and large text both stay sharp while the atlas only holds what was drawn.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/UiDrawList.h"

struct stbtt_fontinfo;

namespace engine {

class Font {
public:
    static constexpr const char* DEFAULT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* DEFAULT_BOLD_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Pixel size used for baking when the shown size on screen is unknown.
    static constexpr float UNKNOWN_SCREEN_SIZE = 64.0f;

    struct Glyph {
        float advance = 0.0f;
        // Bitmap box relative to the pen on the baseline, y up, at the requested size.
        Vector4 box{0.0f};      // x0, y0, x1, y1
        Vector4 texRect{0.0f};  // atlas pixels x0, y0, x1, y1 (y from the top)
        bool visible = false;   // false for spaces and glyphs the atlas had no room for
    };

    // Null (logged) when the file cannot be read or is not a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    static std::shared_ptr<Font> FromMemory(std::vector<unsigned char> data, std::string name);
    // DejaVu Sans and DejaVu Sans Bold, loaded once.
    static std::shared_ptr<Font> Default();
    static std::shared_ptr<Font> DefaultBold();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return m_name; }
    // `size` is the em size in interface units; `screenPixels` the em size it covers on
    // screen (0: unknown), which picks the baking size.
    Glyph GetGlyph(uint32_t codepoint, float size, float screenPixels);
    float Kerning(uint32_t left, uint32_t right, float size) const;
    float Ascent(float size) const { return m_ascent * Scale(size); }
    float Descent(float size) const { return m_descent * Scale(size); }  // negative
    float LineGap(float size) const { return m_lineGap * Scale(size); }
    bool HasGlyph(uint32_t codepoint) const;

    std::shared_ptr<const UiTexture> Atlas() const { return m_atlas; }
    size_t BakedGlyphCount() const { return m_baked.size(); }

private:
    struct Baked {
        int x = 0, y = 0, width = 0, height = 0;
        int offsetX = 0, offsetY = 0;  // bitmap box origin at the baking size, y down
        float bakeSize = 0.0f;
        bool placed = false;
    };

    Font();
    float Scale(float size) const;
    const Baked& Bake(uint32_t codepoint, int bucket);
    bool Reserve(int width, int height, int& x, int& y);

    std::string m_name;
    std::vector<unsigned char> m_data;
    std::unique_ptr<stbtt_fontinfo> m_info;
    float m_unitsPerEmScale = 0.0f;  // em size 1 -> font units
    int m_ascent = 0, m_descent = 0, m_lineGap = 0;
    std::shared_ptr<UiTexture> m_atlas;
    std::unordered_map<uint64_t, Baked> m_baked;
    int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
    bool m_reportedFull = false;
};

}  // namespace engine
