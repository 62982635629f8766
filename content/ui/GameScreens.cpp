/*
 * Builds the widget trees of the menu screens and the pause overlay in code. MakeMenu gives each
 * menu the same skeleton: the screen component, a body, a full-size backdrop for shades and a safe
 * rectangle for widgets. The builders fill those two layers, register the texts that carry numbers
 * with GameUiLabels and return the frame. Creation order matters, because later siblings are drawn
 * over earlier ones. Button handlers hold GamePause through a Ref and check it on every click.
 */
#include "content/ui/GameScreens.h"

#include <string>
#include <utility>

#include "content/sound/CuePlayer.h"
#include "content/ui/GamePause.h"
#include "content/ui/GameUiLabels.h"
#include "content/ui/MuteButton.h"
#include "content/ui/TutorialHint.h"
#include "content/ui/UiKit.h"
#include "content/ui/UiPulse.h"
#include "content/ui/UiSprites.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "menus/Body.h"
#include "menus/SafeArea.h"
#include "menus/screens/AimTutorial.h"
#include "menus/screens/BlackScreen.h"
#include "menus/screens/DefeatScreen.h"
#include "menus/screens/LevelScreen.h"
#include "menus/screens/MoveTutorial.h"
#include "menus/screens/StartScreen.h"
#include "menus/screens/VictoryScreen.h"

namespace freefall {
namespace {

using engine::Vector2;
using Place = UiKit::Place;

// Sizes shared between screens, so a change here reaches several of them; sizes used once are
// written at their call.
constexpr float TITLE_SIZE = 76.0f;
constexpr float HEADLINE_SIZE = 52.0f;
constexpr float CALL_SIZE = 44.0f;  // "tap to ..." lines
constexpr float BODY_SIZE = 27.0f;
constexpr float HUD_SIZE = 30.0f;

// Screen can be any component with a SetBody that accepts the panel made here. The skeleton is
// complete on return, so callers only add children to backdrop and safe.
template <class Screen>
GameScreens::Frame MakeMenu(engine::World& world, engine::SceneObject& root, const char* name) {
    GameScreens::Frame frame;
    engine::SceneObject& menu = UiKit::Rect(world, root, name, UiKit::Fill());
    menu.AddComponent<Screen>();
    engine::SceneObject& body = UiKit::Rect(world, menu, "Body", UiKit::Fill());
    // The group sits on the body, above both the backdrop and the safe rectangle, so the alpha the
    // panel works on covers shades and widgets together.
    engine::WidgetGroup& group = body.AddComponent<engine::WidgetGroup>();
    VelmoraTools::Menus::Body& panel = body.AddComponent<VelmoraTools::Menus::Body>();
    panel.SetLayoutRect(body.GetComponent<engine::LayoutRect>());
    panel.SetAlphaGroup(&group);
    // The screen component was added before its body existed, so it is looked up again here, once
    // the panel has its rectangle and alpha group.
    menu.GetComponent<Screen>()->SetBody(&panel);
    // Shades and dims go under the backdrop, drawn before the widgets in the safe rectangle.
    engine::SceneObject& backdrop = UiKit::Rect(world, body, "Backdrop", UiKit::Fill());
    engine::SceneObject& safe = UiKit::Rect(world, body, "Safe", UiKit::Fill());
    // Only this rectangle carries SafeArea. The backdrop stays at full size, so shades still reach
    // the edges of the screen.
    safe.AddComponent<VelmoraTools::Menus::SafeArea>();
    frame.menu = &menu;
    frame.body = &body;
    frame.backdrop = &backdrop;
    frame.safe = &safe;
    return frame;
}

// A shade over part of the screen behind the widgets, so white type reads on bright sky.
void Shade(engine::World& world, engine::SceneObject& backdrop, bool top, float share, const char* colour) {
    Place place = UiKit::Fill();
    // The share is a fraction of the height, measured from the chosen edge: 0.22 at the top gives
    // anchors from 0.78 to 1, and 0.42 at the bottom gives 0 to 0.42. Only the anchors change; the
    // rest of the placement stays as Fill made it.
    place.anchorMin = top ? Vector2(0.0f, 1.0f - share) : Vector2(0.0f, 0.0f);
    place.anchorMax = top ? Vector2(1.0f, 1.0f) : Vector2(1.0f, share);
    engine::SceneObject& shade = UiKit::Rect(world, backdrop, top ? "TopShade" : "BottomShade", place);
    UiKit::AddImage(shade, colour, UiSprites::VerticalShade(256, top));
}

// An even tint over the whole backdrop, used where the entire scene should step back and not just
// one edge of it.
void Dim(engine::World& world, engine::SceneObject& backdrop) {
    engine::SceneObject& dim = UiKit::Rect(world, backdrop, "Dim", UiKit::Fill());
    UiKit::AddImage(dim, "uiDim");
}

// "Tap to ..." near the bottom, breathing.
void CallToTap(engine::World& world, engine::SceneObject& safe, std::string text, float height = 0.14f) {
    UiKit::Label(world, safe, "TapCall", UiKit::At({0.5f, height}, {0.0f, 0.0f}, {500.0f, 80.0f}),
                 std::move(text), CALL_SIZE, "uiText");
    // Label returns its texts and not the object that holds them, so the object is found again by
    // name; this name must match the one passed to Label.
    safe.FindChild("TapCall")->AddComponent<UiPulse>();
}

// A round button in the panel colour with a white icon; gives the button.
engine::Button& RoundButton(engine::World& world, engine::SceneObject& parent, const char* name,
                            const Place& place, UiIcon icon, engine::Image** iconImage = nullptr) {
    engine::SceneObject& object = UiKit::Rect(world, parent, name, place);
    // The disc is drawn at the width of the placement, so the placement should be square: a size
    // of 84 by 84 gets a disc of 84. An uneven size would stretch it.
    engine::Image& face =
        UiKit::AddImage(object, "uiPanel", UiSprites::Disc(static_cast<int>(place.size.x)), true);
    engine::Button& button = object.AddComponent<engine::Button>();
    button.SetTargetGraphic(&face);
    // The icon scales with the button: 84 gives about 52 and 72 about 45.
    engine::SceneObject& glyph =
        UiKit::Rect(world, object, "Icon", UiKit::At({0.5f, 0.5f}, {0.0f, 0.0f}, place.size * 0.62f));
    engine::Image& image = UiKit::AddImage(glyph, "uiText", UiSprites::Icon(icon));
    // The icon is handed out only on request: the start screen needs it to swap the speaker
    // picture, while the pause button's icon does not change.
    if (iconImage != nullptr) *iconImage = &image;
    return button;
}

void LevelLabel(engine::World& world, engine::SceneObject& parent, const Place& place, float size,
                GameUiLabels& labels) {
    // A label is two texts, the visible one and its shadow. Both are registered with the same
    // format, or the shadow would stay at "LEVEL 1" while the text above it moved on to "LEVEL 7".
    UiKit::LabelTexts texts = UiKit::Label(world, parent, "LevelNumber", place, "LEVEL 1", size, "uiText");
    labels.Add(texts.text, GameUiLabels::Number::Level, "LEVEL {0}");
    labels.Add(texts.shadow, GameUiLabels::Number::Level, "LEVEL {0}");
}

// Both tutorials open with the same headline and hint, placed below the level screen's top row.
void TutorialHeading(engine::World& world, engine::SceneObject& safe, const char* headline,
                     const char* hint) {
    UiKit::Label(world, safe, "Headline", UiKit::At({0.5f, 0.69f}, {0.0f, 0.0f}, {520.0f, 80.0f}), headline,
                 HEADLINE_SIZE, "uiText");
    // The two centres are 0.08 of the height apart and both boxes are 80 high, so they just meet
    // when the safe rectangle is 1000 high and overlap slightly below that.
    engine::SceneObject& line =
        UiKit::Rect(world, safe, "Hint", UiKit::At({0.5f, 0.61f}, {0.0f, 0.0f}, {460.0f, 80.0f}));
    UiKit::AddText(line, hint, BODY_SIZE, "uiText");
}

// The level just played over the verdict, on both end screens.
void EndHeading(engine::World& world, engine::SceneObject& safe, GameUiLabels& labels, const char* verdict,
                const char* colour) {
    LevelLabel(world, safe, UiKit::At({0.5f, 0.72f}, {0.0f, 0.0f}, {400.0f, 60.0f}), 38.0f, labels);
    UiKit::Label(world, safe, "Headline", UiKit::At({0.5f, 0.63f}, {0.0f, 0.0f}, {520.0f, 110.0f}), verdict,
                 TITLE_SIZE, colour);
}

}  // namespace

GameScreens::Frame GameScreens::BlackScreen(engine::World& world, engine::SceneObject& root) {
    Frame frame = MakeMenu<freefall::BlackScreen>(world, root, "BlackScreen");
    engine::SceneObject& cover = UiKit::Rect(world, *frame.backdrop, "Cover", UiKit::Fill());
    // Swallows touches while the level loads underneath.
    engine::Image& black = UiKit::AddImage(cover, "uiTextDark", nullptr, true);
    // Set after AddImage, so opaque black replaces the palette colour given there.
    black.SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    return frame;
}

GameScreens::Frame GameScreens::StartScreen(engine::World& world, engine::SceneObject& root,
                                            GameUiLabels& labels) {
    Frame frame = MakeMenu<freefall::StartScreen>(world, root, "StartScreen");
    Shade(world, *frame.backdrop, false, 0.42f, "uiPanel");
    engine::SceneObject& safe = *frame.safe;
    UiKit::Label(world, safe, "Title", UiKit::At({0.5f, 0.76f}, {0.0f, 0.0f}, {520.0f, 110.0f}), "FREEFALL",
                 TITLE_SIZE, "uiText");
    engine::SceneObject& pill =
        UiKit::Rect(world, safe, "LevelPill", UiKit::At({0.5f, 0.66f}, {0.0f, 0.0f}, {230.0f, 66.0f}));
    // The sprite has the size of the rectangle, so it is not stretched, and a radius of half the
    // height, 33 of 66, makes the ends full half circles.
    UiKit::AddImage(pill, "uiButton", UiSprites::RoundedRect(230, 66, 33));
    LevelLabel(world, pill, UiKit::Fill(), 34.0f, labels);

    engine::SceneObject& hand =
        UiKit::Rect(world, safe, "Hand", UiKit::At({0.5f, 0.27f}, {0.0f, 0.0f}, {110.0f, 110.0f}));
    UiKit::AddImage(hand, "uiText", UiSprites::Icon(UiIcon::Hand));
    TutorialHint& tap = hand.AddComponent<TutorialHint>();
    // No sideways amplitude, so the hand only bobs up and down, as a tap would, unlike the
    // swinging hands of the tutorials.
    tap._amplitude = {0.0f, 6.0f};
    tap._period = 2.4f;
    CallToTap(world, safe, "TAP TO PLAY");

    engine::Image* icon = nullptr;
    // Anchor and pivot are both the top right corner, so the offset is a plain margin: the
    // button's corner sits 22 in from the top and right edges of the safe rectangle.
    engine::Button& mute = RoundButton(
        world, safe, "MuteButton", UiKit::At({1.0f, 1.0f}, {-22.0f, -22.0f}, {84.0f, 84.0f}, {1.0f, 1.0f}),
        UiIcon::SpeakerOn, &icon);
    // The toggle needs the button for its clicks and the icon to show the state. Both pictures are
    // supplied here, so it can change from one to the other without knowing how they are drawn.
    MuteButton& toggle = mute.Owner().AddComponent<MuteButton>();
    toggle._button = &mute;
    toggle._icon = icon;
    toggle._soundOn = UiSprites::Icon(UiIcon::SpeakerOn);
    toggle._soundOff = UiSprites::Icon(UiIcon::SpeakerOff);
    return frame;
}

GameScreens::Frame GameScreens::LevelScreen(engine::World& world, engine::SceneObject& root,
                                            GameUiLabels& labels, GamePause& pause) {
    Frame frame = MakeMenu<freefall::LevelScreen>(world, root, "LevelScreen");
    Shade(world, *frame.backdrop, true, 0.22f, "uiShadow");
    engine::SceneObject& safe = *frame.safe;
    auto* screen = frame.menu->GetComponent<freefall::LevelScreen>();

    engine::Button& pauseButton =
        RoundButton(world, safe, "PauseButton",
                    UiKit::At({0.0f, 1.0f}, {20.0f, -20.0f}, {72.0f, 72.0f}, {0.0f, 1.0f}), UiIcon::Pause);
    // The handler captures a Ref and not the reference passed in, because the button may outlive
    // the pause component; a click after that plays the tap and does nothing more.
    const engine::Ref<GamePause> pauser(&pause);
    pauseButton.OnClick().Add([pauser] {
        CuePlayer::PlayUiTap();
        if (GamePause* owner = pauser.Get()) owner->Pause();
    });

    LevelLabel(world, safe, UiKit::At({0.5f, 1.0f}, {0.0f, -24.0f}, {240.0f, 64.0f}, {0.5f, 1.0f}), HUD_SIZE,
               labels);

    // Inside the 128 wide pill the sight covers 14 to 58 from the left, and the count's box runs
    // from 48 to 112. The boxes overlap by 10, and right alignment is what keeps short numbers
    // clear of the sight.
    engine::SceneObject& kills = UiKit::Rect(
        world, safe, "Kills", UiKit::At({1.0f, 1.0f}, {-20.0f, -22.0f}, {128.0f, 68.0f}, {1.0f, 1.0f}));
    UiKit::AddImage(kills, "uiPanel", UiSprites::RoundedRect(128, 68, 34));
    engine::SceneObject& sight = UiKit::Rect(
        world, kills, "Sight", UiKit::At({0.0f, 0.5f}, {14.0f, 0.0f}, {44.0f, 44.0f}, {0.0f, 0.5f}));
    UiKit::AddImage(sight, "reticleLocked", UiSprites::Icon(UiIcon::Reticle));
    engine::SceneObject& count = UiKit::Rect(
        world, kills, "Count", UiKit::At({1.0f, 0.5f}, {-16.0f, 0.0f}, {64.0f, 60.0f}, {1.0f, 0.5f}));
    labels.Add(&UiKit::AddText(count, "0", 34.0f, "uiText", true, engine::TextAlignH::Right),
               GameUiLabels::Number::Kills, "{0}");

    // The progress bar: its fill grows with the level's time and a marker rides its end.
    constexpr int BAR_WIDTH = 420, BAR_HEIGHT = 22;
    // One pair of constants sizes the bar and both of its sprites, so the fill matches the outline
    // exactly. They are integers for the sprite maker and are cast for the layout.
    engine::SceneObject& bar =
        UiKit::Rect(world, safe, "Progress",
                    UiKit::At({0.5f, 1.0f}, {0.0f, -122.0f},
                              {static_cast<float>(BAR_WIDTH), static_cast<float>(BAR_HEIGHT)}, {0.5f, 1.0f}));
    UiKit::AddImage(bar, "uiProgressBack", UiSprites::RoundedRect(BAR_WIDTH, BAR_HEIGHT, BAR_HEIGHT / 2));
    engine::SceneObject& fillObject = UiKit::Rect(world, bar, "Fill", UiKit::Fill());
    engine::Image& fill = UiKit::AddImage(fillObject, "uiProgressFill",
                                          UiSprites::RoundedRect(BAR_WIDTH, BAR_HEIGHT, BAR_HEIGHT / 2));
    // A filled image reveals part of a full-width picture, so the rounded end keeps its shape at
    // any amount; resizing the rectangle would squash it. It starts empty.
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillAmount(0.0f);
    // Anchored at the left end to agree with the empty fill, and made after it so that it is drawn
    // on top. At 42 high on a bar of 22 it stands out by 10 above and below.
    engine::SceneObject& cursor =
        UiKit::Rect(world, bar, "Cursor", UiKit::At({0.0f, 0.5f}, {0.0f, 0.0f}, {42.0f, 42.0f}));
    UiKit::AddImage(cursor, "uiCursor", UiSprites::Disc(42));
    engine::SceneObject& rim = UiKit::Rect(world, cursor, "Rim", UiKit::Fill());
    UiKit::AddImage(rim, "uiText", UiSprites::Ring(42, 5));

    // Its top is 156 below the edge. The bar ends at 144 and the cursor reaches down to 154, which
    // leaves 2 between them, so moving either row means checking the other.
    engine::SceneObject& altitude = UiKit::Rect(
        world, safe, "Altitude", UiKit::At({0.5f, 1.0f}, {0.0f, -156.0f}, {220.0f, 52.0f}, {0.5f, 1.0f}));
    UiKit::AddImage(altitude, "uiPanel", UiSprites::RoundedRect(220, 52, 26));
    engine::SceneObject& altitudeText = UiKit::Rect(world, altitude, "Text", UiKit::Fill());
    engine::Text& feet = UiKit::AddText(altitudeText, "12000 Ft", HUD_SIZE, "uiText");

    // The screen component was made first, in MakeMenu, and gets its widgets only here. It drives
    // the fill, the cursor and the altitude through these fields, so a rebuilt widget must be
    // assigned again.
    screen->_fill = &fill;
    screen->_fillCursor = cursor.GetComponent<engine::LayoutRect>();
    screen->_altitudeText = &feet;
    return frame;
}

GameScreens::Frame GameScreens::MoveTutorial(engine::World& world, engine::SceneObject& root) {
    Frame frame = MakeMenu<freefall::MoveTutorial>(world, root, "MoveTutorial");
    Dim(world, *frame.backdrop);
    engine::SceneObject& safe = *frame.safe;
    TutorialHeading(world, safe, "SLIDE TO STEER", "Keep your finger down and dodge the planes from below");

    // The arrows are made before the hand, so the hand slides over them.
    engine::SceneObject& arrows =
        UiKit::Rect(world, safe, "Arrows", UiKit::At({0.5f, 0.42f}, {0.0f, 0.0f}, {340.0f, 340.0f}));
    UiKit::AddImage(arrows, "uiProgressBack", UiSprites::Icon(UiIcon::DragArrows));
    engine::SceneObject& hand =
        UiKit::Rect(world, safe, "Hand", UiKit::At({0.5f, 0.36f}, {0.0f, 0.0f}, {140.0f, 140.0f}));
    UiKit::AddImage(hand, "uiText", UiSprites::Icon(UiIcon::Hand));
    // The swing is sideways only, 120 to either side, so the hand's centre stays within the 340
    // wide arrows, which reach 170 each way. The period keeps its default.
    hand.AddComponent<TutorialHint>()._amplitude = {120.0f, 0.0f};
    CallToTap(world, safe, "TAP TO GO");
    return frame;
}

GameScreens::Frame GameScreens::AimTutorial(engine::World& world, engine::SceneObject& root) {
    Frame frame = MakeMenu<freefall::AimTutorial>(world, root, "AimTutorial");
    Dim(world, *frame.backdrop);
    engine::SceneObject& safe = *frame.safe;
    TutorialHeading(world, safe, "DRAG TO AIM", "Put the sight on a raider: the gun fires by itself");

    // The sight and the finger under it trace the same figure of eight.
    const Vector2 sightAt(0.0f, 20.0f), handAt(30.0f, -90.0f);
    engine::SceneObject& sight =
        UiKit::Rect(world, safe, "Sight", UiKit::At({0.5f, 0.42f}, sightAt, {150.0f, 150.0f}));
    UiKit::AddImage(sight, "reticle", UiSprites::Icon(UiIcon::Reticle));
    engine::SceneObject& hand =
        UiKit::Rect(world, safe, "Hand", UiKit::At({0.5f, 0.42f}, handAt, {130.0f, 130.0f}));
    UiKit::AddImage(hand, "uiText", UiSprites::Icon(UiIcon::Hand));
    // The hint moves its object around _centre, so each gets the offset it was placed at. With
    // equal amplitude and period the hand keeps a constant distance from the sight, 30 to the
    // right and 110 below. The pairs hold pointers, so the loop works on the objects themselves.
    for (auto [object, centre] : {std::pair{&sight, sightAt}, std::pair{&hand, handAt}}) {
        TutorialHint& hint = object->AddComponent<TutorialHint>();
        hint._centre = centre;
        hint._amplitude = {110.0f, 50.0f};
        hint._period = 2.6f;
    }
    CallToTap(world, safe, "TAP TO GO");
    return frame;
}

GameScreens::Frame GameScreens::VictoryScreen(engine::World& world, engine::SceneObject& root,
                                              GameUiLabels& labels) {
    Frame frame = MakeMenu<freefall::VictoryScreen>(world, root, "VictoryScreen");
    Dim(world, *frame.backdrop);
    engine::SceneObject& safe = *frame.safe;
    EndHeading(world, safe, labels, "CLEARED!", "uiVictory");
    engine::SceneObject& score =
        UiKit::Rect(world, safe, "Score", UiKit::At({0.5f, 0.47f}, {0.0f, 0.0f}, {330.0f, 96.0f}));
    UiKit::AddImage(score, "uiPanel", UiSprites::RoundedRect(330, 96, 48));
    // In the 330 wide pill the sight covers 22 to 82 and the count's box runs from 84 to 304, so
    // the boxes stay 2 apart.
    engine::SceneObject& sight = UiKit::Rect(
        world, score, "Sight", UiKit::At({0.0f, 0.5f}, {22.0f, 0.0f}, {60.0f, 60.0f}, {0.0f, 0.5f}));
    UiKit::AddImage(sight, "reticleLocked", UiSprites::Icon(UiIcon::Reticle));
    engine::SceneObject& count = UiKit::Rect(
        world, score, "Count", UiKit::At({1.0f, 0.5f}, {-26.0f, 0.0f}, {220.0f, 80.0f}, {1.0f, 0.5f}));
    // The starting text follows the registered format, so nothing jumps when the number is
    // written: 12 kills turn "0 DOWN" into "12 DOWN".
    labels.Add(&UiKit::AddText(count, "0 DOWN", 40.0f, "uiText", true, engine::TextAlignH::Right),
               GameUiLabels::Number::Kills, "{0} DOWN");
    CallToTap(world, safe, "TAP TO CONTINUE");
    return frame;
}

GameScreens::Frame GameScreens::DefeatScreen(engine::World& world, engine::SceneObject& root,
                                             GameUiLabels& labels) {
    Frame frame = MakeMenu<freefall::DefeatScreen>(world, root, "DefeatScreen");
    Dim(world, *frame.backdrop);
    engine::SceneObject& safe = *frame.safe;
    EndHeading(world, safe, labels, "OUCH!", "uiDefeat");
    // No kill count on this screen; a line of advice takes the place the score has after a
    // victory.
    engine::SceneObject& line =
        UiKit::Rect(world, safe, "Hint", UiKit::At({0.5f, 0.52f}, {0.0f, 0.0f}, {440.0f, 90.0f}));
    UiKit::AddText(line, "Dodge the planes, stop the raiders", BODY_SIZE, "uiText");
    CallToTap(world, safe, "TAP TO RETRY");
    return frame;
}

// A plain object and not a menu, with no screen component or body: GamePause shows and hides it
// through SetActive on its _overlay, which is where the returned object belongs. It is left active
// here, and GamePause hides it on enable if it was assigned by then.
engine::SceneObject& GameScreens::PauseOverlay(engine::World& world, engine::SceneObject& root,
                                               GamePause& pause) {
    engine::SceneObject& overlay = UiKit::Rect(world, root, "PauseOverlay", UiKit::Fill());
    engine::Canvas& canvas = overlay.AddComponent<engine::Canvas>();
    // The order below counts only with the override on; otherwise the overlay would sort with the
    // canvas it sits in. At 900 it is drawn over canvases with a lower order.
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(900);
    engine::SceneObject& dim = UiKit::Rect(world, overlay, "Dim", UiKit::Fill());
    // Touchable, so nothing under the overlay is reached while the game is paused.
    UiKit::AddImage(dim, "uiPanel", nullptr, true).SetColor({0.12f, 0.16f, 0.27f, 0.55f});

    engine::SceneObject& panel =
        UiKit::Rect(world, overlay, "Panel", UiKit::At({0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 420.0f}));
    UiKit::AddImage(panel, "uiPanel", UiSprites::RoundedRect(400, 420, 40));
    UiKit::Label(world, panel, "Title",
                 UiKit::At({0.5f, 1.0f}, {0.0f, -40.0f}, {380.0f, 90.0f}, {0.5f, 1.0f}), "PAUSED",
                 HEADLINE_SIZE, "uiText", false);
    const engine::Ref<GamePause> pauser(&pause);
    engine::Button& resume = UiKit::AddButton(world, panel, "ResumeButton",
                                              UiKit::At({0.5f, 0.5f}, {0.0f, -10.0f}, {300.0f, 92.0f}),
                                              "uiButton", "RESUME", 38.0f);
    resume.OnClick().Add([pauser] {
        CuePlayer::PlayUiTap();
        if (GamePause* owner = pauser.Get()) owner->Resume();
    });
    // Measured from the bottom of the 420 high panel, this button spans 50 to 142 and the resume
    // button 154 to 246, so 12 lies between them. A taller button needs new offsets for both.
    engine::Button& quit = UiKit::AddButton(
        world, panel, "QuitButton", UiKit::At({0.5f, 0.0f}, {0.0f, 50.0f}, {300.0f, 92.0f}, {0.5f, 0.0f}),
        "uiButtonQuiet", "QUIT", 38.0f);
    quit.OnClick().Add([pauser] {
        CuePlayer::PlayUiTap();
        if (GamePause* owner = pauser.Get()) owner->Quit();
    });
    return overlay;
}

}  // namespace freefall
