/*
 * Builds colours from hexadecimal text or from other colours, and textures from a colour.
 * HexToColor reads two digits per channel through HexDigit, whose -1 marks a character that is not
 * hexadecimal.
 */
#include "foundation/ColorExtensions.h"

#include "engine/Log.h"
#include "engine/render/Texture.h"

namespace VelmoraTools {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

engine::Color ColorExtensions::HexToColor(const std::string& s) {
    float channels[3] = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        const size_t at = static_cast<size_t>(i) * 2;
        // The bound covers both digits of the pair, so a five-character text fails at blue.
        // Characters after the sixth are not read.
        const int high = at + 1 < s.size() ? HexDigit(s[at]) : -1;
        const int low = at + 1 < s.size() ? HexDigit(s[at + 1]) : -1;
        if (high < 0 || low < 0) {
            engine::Log::Error("ColorExtensions.HexToColor: '{0}' is not a RRGGBB colour; using black", s);
            return engine::Colors::Black;
        }
        // "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], 1.0f};
}

engine::Color ColorExtensions::WithColor(const engine::Color& a, const engine::Color& b) {
    return {b.r, b.g, b.b, a.a};
}

engine::Color ColorExtensions::WithAlpha(engine::Color c, float alpha) {
    // `c` is a copy, so the caller's colour keeps its alpha.
    c.a = alpha;
    return c;
}

std::shared_ptr<engine::Texture> ColorExtensions::ToTexture2D(const engine::Color& color, int width,
                                                              int height) {
    return std::make_shared<engine::Texture>(width, height, color);
}

}  // namespace VelmoraTools
