#pragma once
// Small builders for the interface's widgets, so the screens read as layouts: a
// rectangle placed by anchors, a tinted image, a label in the game's rounded font with
// an optional drop shadow, and a round-cornered button. Colours are palette names.
#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextAlignment.h"

namespace engine {
class Button;
class Image;
class LayoutRect;
class SceneObject;
class Text;
class World;
}  // namespace engine

namespace freefall {

class UiKit {
public:
    static constexpr const char* FONT_BOLD = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    static constexpr const char* FONT_REGULAR = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf";

    // The game's fonts, loaded once; the engine's own font stands in when one is missing.
    static std::shared_ptr<engine::Font> BoldFont();
    static std::shared_ptr<engine::Font> RegularFont();

    struct Place {
        engine::Vector2 anchorMin{0.5f};
        engine::Vector2 anchorMax{0.5f};
        engine::Vector2 position{0.0f};
        engine::Vector2 size{100.0f, 100.0f};
        engine::Vector2 pivot{0.5f};
    };
    // Stretched over the whole parent.
    static Place Fill();
    // A fixed-size box whose pivot sits at `anchor` of the parent, `position` away.
    static Place At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                    engine::Vector2 pivot = engine::Vector2(0.5f));

    static engine::SceneObject& Rect(engine::World& world, engine::SceneObject& parent, std::string name,
                                     const Place& place);
    // Images catch no touches unless `touchable`.
    static engine::Image& AddImage(engine::SceneObject& object, std::string_view colour,
                                   std::shared_ptr<const engine::Sprite> sprite = nullptr,
                                   bool touchable = false);
    static engine::Text& AddText(engine::SceneObject& object, std::string text, float size,
                                 std::string_view colour, bool bold = true,
                                 engine::TextAlignH alignH = engine::TextAlignH::Center,
                                 engine::TextAlignV alignV = engine::TextAlignV::Middle);
    // A label with a soft shadow a few units below-right.
    struct LabelTexts {
        engine::Text* text = nullptr;
        engine::Text* shadow = nullptr;  // null without a shadow
    };
    static LabelTexts Label(engine::World& world, engine::SceneObject& parent, std::string name,
                            const Place& place, std::string text, float size, std::string_view colour,
                            bool shadow = true);
    // A rounded button of `place.size`, its caption (if any) centred on it.
    static engine::Button& AddButton(engine::World& world, engine::SceneObject& parent, std::string name,
                                     const Place& place, std::string_view colour, std::string caption = {},
                                     float captionSize = 40.0f,
                                     std::string_view captionColour = "uiButtonText");
};

}  // namespace freefall
