/*
 * Rasterises glyphs with stb_truetype on first use and packs them in rows into one RGBA atlas.
 * GetGlyph reads the advance from the font's metrics, picks a baking size from the size on screen
 * and scales the bitmap that Bake finds or creates to the requested size. Bake asks Reserve for
 * room and caches the outcome, even when nothing could be placed, so a codepoint is tried once per
 * baking size. Changes to the atlas raise its version number.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace engine {

namespace {
constexpr std::array<int, 10> BAKE_SIZES{8, 12, 16, 24, 32, 48, 64, 96, 128, 192};
constexpr int ATLAS_WIDTH = 1024;
constexpr int ATLAS_START_HEIGHT = 256;
constexpr int ATLAS_MAX_HEIGHT = 4096;
constexpr int PADDING = 1;

// Index of the smallest baking size that is not below the wanted one: 20 pixels give 24, index 3,
// and exactly 64 gives 64. Beyond 192 the largest size is used, so the bitmap is magnified. The
// sizes must stay in ascending order for the first match to be the nearest.
int BucketFor(float screenPixels) {
    const float wanted = screenPixels > 0.0f ? screenPixels : Font::UNKNOWN_SCREEN_SIZE;
    for (size_t i = 0; i < BAKE_SIZES.size(); ++i) {
        if (static_cast<float>(BAKE_SIZES[i]) >= wanted) return static_cast<int>(i);
    }
    return static_cast<int>(BAKE_SIZES.size() - 1);
}
}  // namespace

// Constructor and destructor are defined here because the header only declares stbtt_fontinfo, and
// unique_ptr needs the complete type to delete it.
Font::Font() : m_info(std::make_unique<stbtt_fontinfo>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Font '{0}' not loaded: the file cannot be opened", path);
        return nullptr;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return FromMemory(std::move(data), path);
}

std::shared_ptr<Font> Font::FromMemory(std::vector<unsigned char> data, std::string name) {
    std::shared_ptr<Font> font(new Font());
    font->m_name = std::move(name);
    font->m_data = std::move(data);
    // stb_truetype keeps a pointer into the bytes instead of copying them, so they are moved into
    // the font first and m_data must not change afterwards. An empty buffer becomes offset -1 and
    // is refused before stb reads from it.
    const int offset = font->m_data.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->m_data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(font->m_info.get(), font->m_data.data(), offset)) {
        Log::Error("Font '{0}' not loaded: it is not a TrueType font", font->m_name);
        return nullptr;
    }
    font->m_unitsPerEmScale = stbtt_ScaleForMappingEmToPixels(font->m_info.get(), 1.0f);
    stbtt_GetFontVMetrics(font->m_info.get(), &font->m_ascent, &font->m_descent, &font->m_lineGap);
    auto atlas = std::make_shared<UiTexture>();
    atlas->width = ATLAS_WIDTH;
    atlas->height = ATLAS_START_HEIGHT;
    atlas->rgba.assign(static_cast<size_t>(ATLAS_WIDTH) * ATLAS_START_HEIGHT * 4, 0);
    font->m_atlas = std::move(atlas);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    // The static holds a failed load as well: once null, the result stays null for the rest of the
    // run, with no second attempt.
    static std::shared_ptr<Font> font = Load(DEFAULT_PATH);
    return font;
}

std::shared_ptr<Font> Font::DefaultBold() {
    static std::shared_ptr<Font> font = Load(DEFAULT_BOLD_PATH);
    return font;
}

float Font::Scale(float size) const {
    return m_unitsPerEmScale * size;
}

bool Font::HasGlyph(uint32_t codepoint) const {
    // Glyph index 0 is the font's missing-glyph entry, so it counts as not having the character.
    return stbtt_FindGlyphIndex(m_info.get(), static_cast<int>(codepoint)) != 0;
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(m_info.get(), static_cast<int>(left), static_cast<int>(right))) *
           Scale(size);
}

Font::Glyph Font::GetGlyph(uint32_t codepoint, float size, float screenPixels) {
    Glyph glyph;
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(m_info.get(), static_cast<int>(codepoint), &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * Scale(size);
    const Baked& baked = Bake(codepoint, BucketFor(screenPixels));
    // The advance is already set at this point, so a space or a glyph without room still moves the
    // pen.
    if (!baked.placed) return glyph;
    // Brings the baked bitmap to the requested size: baked at 24 and asked for at 12, k is 0.5.
    // The baked offsets run downwards from the baseline, so signs flip and top and bottom swap:
    // offsetY -18 with height 20 gives a box from -1 to 9.
    const float k = size / baked.bakeSize;
    glyph.box = {static_cast<float>(baked.offsetX) * k, -static_cast<float>(baked.offsetY + baked.height) * k,
                 static_cast<float>(baked.offsetX + baked.width) * k, -static_cast<float>(baked.offsetY) * k};
    glyph.texRect = {static_cast<float>(baked.x), static_cast<float>(baked.y),
                     static_cast<float>(baked.x + baked.width), static_cast<float>(baked.y + baked.height)};
    glyph.visible = true;
    return glyph;
}

const Font::Baked& Font::Bake(uint32_t codepoint, int bucket) {
    // The bucket takes the low 8 bits and the codepoint the bits above: 'A' (65) in bucket 3 gives
    // 16643. More than 256 baking sizes would make keys collide.
    const uint64_t key = (static_cast<uint64_t>(codepoint) << 8) | static_cast<uint64_t>(bucket);
    auto found = m_baked.find(key);
    if (found != m_baked.end()) return found->second;

    Baked baked;
    baked.bakeSize = static_cast<float>(BAKE_SIZES[static_cast<size_t>(bucket)]);
    const float scale = Scale(baked.bakeSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(m_info.get(), static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
    baked.offsetX = x0;
    baked.offsetY = y0;
    baked.width = x1 - x0;
    baked.height = y1 - y0;
    // An empty box, as a space has, or a failed reservation leaves placed false, and the entry is
    // still cached below.
    if (baked.width > 0 && baked.height > 0 && Reserve(baked.width, baked.height, baked.x, baked.y)) {
        std::vector<unsigned char> coverage(static_cast<size_t>(baked.width) * baked.height);
        stbtt_MakeCodepointBitmap(m_info.get(), coverage.data(), baked.width, baked.height, baked.width,
                                  scale, scale, static_cast<int>(codepoint));
        // White with coverage as alpha, so the vertex colour tints the glyph.
        for (int row = 0; row < baked.height; ++row) {
            for (int column = 0; column < baked.width; ++column) {
                const size_t at =
                    (static_cast<size_t>(baked.y + row) * m_atlas->width + baked.x + column) * 4;
                m_atlas->rgba[at + 0] = 255;
                m_atlas->rgba[at + 1] = 255;
                m_atlas->rgba[at + 2] = 255;
                m_atlas->rgba[at + 3] = coverage[static_cast<size_t>(row) * baked.width + column];
            }
        }
        ++m_atlas->version;
        baked.placed = true;
    }
    // Elements of an unordered_map keep their address when it rehashes, so the returned reference
    // survives later insertions.
    return m_baked.emplace(key, baked).first->second;
}

bool Font::Reserve(int width, int height, int& x, int& y) {
    if (width + 2 * PADDING > m_atlas->width) return false;
    // The row is full, so a new one starts below the tallest glyph of the old one.
    if (m_shelfX + width + PADDING > m_atlas->width) {
        m_shelfY += m_shelfHeight;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    // Height the atlas needs for this row, including a margin below it. With the row at 200 and a
    // glyph 60 high that is 200 + 61 + 1 = 262, so an atlas of 256 doubles to 512.
    const int neededHeight = m_shelfY + std::max(m_shelfHeight, height + PADDING) + PADDING;
    while (neededHeight > m_atlas->height) {
        if (m_atlas->height * 2 > ATLAS_MAX_HEIGHT) {
            if (!m_reportedFull) {
                Log::Error("Font '{0}': glyph atlas is full ({1}x{2}); further glyphs are not drawn", m_name,
                           m_atlas->width, m_atlas->height);
                m_reportedFull = true;
            }
            return false;
        }
        // Rows are appended at the bottom, so placed glyphs keep their pixel positions.
        m_atlas->height *= 2;
        m_atlas->rgba.resize(static_cast<size_t>(m_atlas->width) * m_atlas->height * 4, 0);
        ++m_atlas->version;
    }
    x = m_shelfX + PADDING;
    y = m_shelfY + PADDING;
    m_shelfX += width + PADDING;
    m_shelfHeight = std::max(m_shelfHeight, height + PADDING);
    return true;
}

}  // namespace engine
