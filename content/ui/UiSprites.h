#pragma once
// The interface's shapes and icons, drawn in code as white coverage masks that images
// tint with a palette colour: rounded panels and buttons at the size they are shown (so
// their corners stay round), discs and rings, a soft vertical shade, and the icons of
// the mute, pause and tutorial widgets. Each is drawn once per process and shared.
#include <memory>

#include "engine/ui/Sprite.h"

namespace freefall {

enum class UiIcon { SpeakerOn, SpeakerOff, Pause, Hand, Reticle, DragArrows, Play };

class UiSprites {
public:
    // A rectangle of `width` x `height` interface units with corners of `radius` units.
    static std::shared_ptr<const engine::Sprite> RoundedRect(int width, int height, int radius);
    static std::shared_ptr<const engine::Sprite> Disc(int diameter);
    static std::shared_ptr<const engine::Sprite> Ring(int diameter, int thickness);
    // Transparent at the top, opaque at the bottom (or the other way round).
    static std::shared_ptr<const engine::Sprite> VerticalShade(int height, bool opaqueAtTop = false);
    // A square icon of `size` pixels.
    static std::shared_ptr<const engine::Sprite> Icon(UiIcon icon, int size = 128);
};

}  // namespace freefall
