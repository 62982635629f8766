/*
 * Creates sprites only for regions that lie inside a texture with a positive size; otherwise it
 * logs the reason and returns null, which callers must expect.
 */
#include "engine/ui/Sprite.h"

#include "engine/Log.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<const UiTexture> texture,
                                       const Vector4& pixelRegion) {
    if (!texture || texture->width <= 0 || texture->height <= 0) {
        Log::Error("Sprite '{0}' not created: it has no texture", name);
        return nullptr;
    }
    // The negated comparisons refuse a NaN size along with zero and negative ones. Touching the
    // far edge is allowed: (32, 0, 32, 64) fits a 64x64 texture.
    if (!(pixelRegion.z > 0.0f) || !(pixelRegion.w > 0.0f) || pixelRegion.x < 0.0f || pixelRegion.y < 0.0f ||
        pixelRegion.x + pixelRegion.z > static_cast<float>(texture->width) ||
        pixelRegion.y + pixelRegion.w > static_cast<float>(texture->height)) {
        Log::Error("Sprite '{0}' not created: region ({1}, {2}, {3}, {4}) is outside its {5}x{6} texture",
                   name, pixelRegion.x, pixelRegion.y, pixelRegion.z, pixelRegion.w, texture->width,
                   texture->height);
        return nullptr;
    }
    return std::shared_ptr<Sprite>(new Sprite(std::move(name), std::move(texture), pixelRegion));
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<const UiTexture> texture) {
    // The size is read before the texture is moved away. A missing texture gives an empty region
    // and is left for the other overload to report.
    const Vector4 whole =
        texture ? Vector4{0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)}
                : Vector4{0.0f};
    return Create(std::move(name), std::move(texture), whole);
}

}  // namespace engine
