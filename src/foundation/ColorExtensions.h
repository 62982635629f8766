#pragma once
// Colour helpers: hexadecimal texts, swapping alpha, solid textures.
#include <memory>
#include <string>

#include "engine/Math.h"

namespace engine {
class Texture;
}

namespace VelmoraTools {

class ColorExtensions {
public:
    // "RRGGBB" (no leading '#'), opaque. A text too short or not hexadecimal is logged
    // and gives opaque black.
    static engine::Color HexToColor(const std::string& s);
    // `b`'s red, green and blue with `a`'s alpha.
    static engine::Color WithColor(const engine::Color& a, const engine::Color& b);
    static engine::Color WithAlpha(engine::Color c, float alpha);
    static std::shared_ptr<engine::Texture> ToTexture2D(const engine::Color& color, int width = 1,
                                                        int height = 1);
};

}  // namespace VelmoraTools
