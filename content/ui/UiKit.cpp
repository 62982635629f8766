/*
 * Assembles widgets from scene objects and engine components. Rect is the base of the composite
 * builders: Label and AddButton create their rectangles with it, then attach content through
 * AddText and AddImage. Colours are looked up in the palette by name, and text uses the two cached
 * fonts. The returned references and pointers belong to the created objects, so callers adjust
 * widgets through them without owning them.
 */
#include "content/ui/UiKit.h"

#include <algorithm>

#include "content/scenes/Palette.h"
#include "content/ui/UiSprites.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"

namespace freefall {
namespace {

// The fallback is passed as a function so that the engine's font is only fetched when the file
// fails to load.
std::shared_ptr<engine::Font> LoadOr(const char* path, std::shared_ptr<engine::Font> (*fallback)()) {
    std::shared_ptr<engine::Font> font = engine::Font::Load(path);
    if (font) return font;
    engine::Log::Warning("UiKit: the interface font {0} is missing; the engine's font stands in", path);
    return fallback();
}

}  // namespace

// The static keeps the result, including a fallback, for the rest of the process, so a missing
// file is reported once and not retried.
std::shared_ptr<engine::Font> UiKit::BoldFont() {
    static const std::shared_ptr<engine::Font> font = LoadOr(FONT_BOLD, &engine::Font::DefaultBold);
    return font;
}

std::shared_ptr<engine::Font> UiKit::RegularFont() {
    static const std::shared_ptr<engine::Font> font = LoadOr(FONT_REGULAR, &engine::Font::Default);
    return font;
}

UiKit::Place UiKit::Fill() {
    Place place;
    place.anchorMin = engine::Vector2(0.0f);
    place.anchorMax = engine::Vector2(1.0f);
    // With the anchors at opposite corners the size is a difference from the parent's size, so
    // zero means an exact fit.
    place.size = engine::Vector2(0.0f);
    return place;
}

UiKit::Place UiKit::At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                       engine::Vector2 pivot) {
    Place place;
    place.anchorMin = place.anchorMax = anchor;
    place.position = position;
    place.size = size;
    place.pivot = pivot;
    return place;
}

engine::SceneObject& UiKit::Rect(engine::World& world, engine::SceneObject& parent, std::string name,
                                 const Place& place) {
    engine::SceneObject& object = world.CreateObject(std::move(name), &parent);
    engine::LayoutRect& rect = object.AddComponent<engine::LayoutRect>();
    rect.SetAnchorMin(place.anchorMin);
    rect.SetAnchorMax(place.anchorMax);
    rect.SetPivot(place.pivot);
    rect.SetAnchoredPosition(place.position);
    rect.SetSizeDelta(place.size);
    return object;
}

engine::Image& UiKit::AddImage(engine::SceneObject& object, std::string_view colour,
                               std::shared_ptr<const engine::Sprite> sprite, bool touchable) {
    engine::Image& image = object.AddComponent<engine::Image>();
    image.SetColor(Palette::Get(colour));
    image.SetSprite(std::move(sprite));
    image.SetRaycastTarget(touchable);
    return image;
}

engine::Text& UiKit::AddText(engine::SceneObject& object, std::string text, float size,
                             std::string_view colour, bool bold, engine::TextAlignH alignH,
                             engine::TextAlignV alignV) {
    engine::Text& label = object.AddComponent<engine::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetColor(Palette::Get(colour));
    label.SetFont(bold ? BoldFont() : RegularFont());
    label.SetBoldFont(BoldFont());
    label.SetAlignH(alignH);
    label.SetAlignV(alignV);
    // Text lets touches through, so a tap on a button's caption reaches the face beneath it.
    label.SetRaycastTarget(false);
    return label;
}

UiKit::LabelTexts UiKit::Label(engine::World& world, engine::SceneObject& parent, std::string name,
                               const Place& place, std::string text, float size, std::string_view colour,
                               bool shadow) {
    // The name is copied here because the child objects' names are built from it below.
    engine::SceneObject& holder = Rect(world, parent, name, place);
    LabelTexts texts;
    if (shadow) {
        Place offset = Fill();
        // Scales with the font: size 40 shifts the shadow 2 units right and 2.8 down.
        offset.position = engine::Vector2(size * 0.05f, -size * 0.07f);
        engine::SceneObject& shade = Rect(world, holder, name + "Shadow", offset);
        texts.shadow = &AddText(shade, text, size, "uiShadow");
    }
    // Created after the shadow so that it is drawn over it. The string is moved only here, once
    // the shadow has taken its copy. Whoever changes the wording later must write to both texts.
    engine::SceneObject& front = Rect(world, holder, name + "Text", Fill());
    texts.text = &AddText(front, std::move(text), size, colour);
    return texts;
}

engine::Button& UiKit::AddButton(engine::World& world, engine::SceneObject& parent, std::string name,
                                 const Place& place, std::string_view colour, std::string caption,
                                 float captionSize, std::string_view captionColour) {
    engine::SceneObject& object = Rect(world, parent, name, place);
    const int width = static_cast<int>(place.size.x);
    const int height = static_cast<int>(place.size.y);
    // Half the height as radius gives semicircular ends: a 300 x 80 button gets radius 40. The
    // sprite is sized from `place.size`, so the place must be a fixed box, not a stretched one
    // such as Fill returns. The face is touchable because it is the button's target.
    engine::Image& face = AddImage(object, colour, UiSprites::RoundedRect(width, height, height / 2), true);
    engine::Button& button = object.AddComponent<engine::Button>();
    button.SetTargetGraphic(&face);
    if (!caption.empty()) {
        engine::SceneObject& text = Rect(world, object, name + "Caption", Fill());
        AddText(text, std::move(caption), captionSize, captionColour);
    }
    return button;
}

}  // namespace freefall
