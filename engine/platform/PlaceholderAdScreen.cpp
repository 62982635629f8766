/*
 * Builds the placeholder ad panel and the banner strip once, both hidden, then shows or hides them
 * by polling the ad simulation in each late frame. The simulation owns the state: this component
 * only reads it, and the close button asks it to close the ad instead of hiding the panel itself.
 * The panel then disappears when a later poll finds no ad showing.
 */
#include "engine/platform/PlaceholderAdScreen.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/World.h"
#include "engine/platform/DesktopAdMediation.h"
#include "engine/platform/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Null when the active ad service is not the desktop simulation; callers then treat it as nothing
// to show.
DesktopAdMediation* Simulation() {
    return dynamic_cast<DesktopAdMediation*>(&Services::Ads());
}

// Anchors at opposite corners with no extra size make the object fill its parent and follow its
// size.
LayoutRect& Stretch(SceneObject& object) {
    auto& rect = object.AddComponent<LayoutRect>();
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return rect;
}

Text& AddLabel(World& world, SceneObject& parent, const char* name, float fontSize, const std::string& text) {
    SceneObject& object = world.CreateObject(name, &parent);
    Stretch(object);
    auto& label = object.AddComponent<Text>();
    label.SetFontSize(fontSize);
    label.SetColor(Colors::White);
    label.SetAlignH(TextAlignH::Center);
    label.SetAlignV(TextAlignV::Middle);
    label.SetText(text);
    return label;
}

}  // namespace

void PlaceholderAdScreen::OnCreate() {
    Build();
}

void PlaceholderAdScreen::Build() {
    World& world = GetWorld();
    SceneObject& root = Owner();
    if (root.GetComponent<LayoutRect>() == nullptr) root.AddComponent<LayoutRect>();
    // A canvas already on the object is kept with its own sorting; sortingOrder applies only to
    // one created here.
    if (root.GetComponent<Canvas>() == nullptr) {
        auto& canvas = root.AddComponent<Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        canvas.SetOverrideSorting(true);
        root.AddComponent<CanvasScaler>();
    }

    SceneObject& panel = world.CreateObject("Ad Panel", &root);
    Stretch(panel);
    panel.AddComponent<Image>().SetColor(Color{0.08f, 0.08f, 0.1f, 0.94f});  // also swallows touches
    AddLabel(world, panel, "Ad Title", 72.0f,
             "<b>ADVERTISEMENT</b>\n<size=40>placeholder of the desktop build</size>");
    SceneObject& countdownObject = world.CreateObject("Ad Countdown", &panel);
    auto& countdownRect = countdownObject.AddComponent<LayoutRect>();
    countdownRect.SetAnchorMin({0.0f, 0.0f});
    countdownRect.SetAnchorMax({1.0f, 0.0f});
    countdownRect.SetPivot({0.5f, 0.0f});
    // With the pivot on the bottom edge, the text box spans 260 to 380 units above the bottom of
    // the panel.
    countdownRect.SetAnchoredPosition({0.0f, 260.0f});
    countdownRect.SetSizeDelta({0.0f, 120.0f});
    auto& countdown = countdownObject.AddComponent<Text>();
    countdown.SetFontSize(48.0f);
    countdown.SetColor(Color{1.0f, 0.82f, 0.3f, 1.0f});
    countdown.SetAlignH(TextAlignH::Center);
    m_countdown = countdown;

    SceneObject& close = world.CreateObject("Ad Close", &panel);
    auto& closeRect = close.AddComponent<LayoutRect>();
    closeRect.SetAnchorMin({1.0f, 1.0f});
    closeRect.SetAnchorMax({1.0f, 1.0f});
    closeRect.SetPivot({1.0f, 1.0f});
    // Measured from the top right corner by the button's own top right corner: the button covers
    // 40 to 180 units from the right edge and 120 to 260 below the top.
    closeRect.SetAnchoredPosition({-40.0f, -120.0f});
    closeRect.SetSizeDelta({140.0f, 140.0f});
    close.AddComponent<Image>().SetColor(Color{1.0f, 1.0f, 1.0f, 0.15f});
    AddLabel(world, close, "Ad Close Label", 64.0f, "X");
    // Looks the simulation up at each click and captures nothing, so no pointer to a replaced
    // service is kept.
    close.AddComponent<Button>().OnClick().Add([] {
        if (DesktopAdMediation* ads = Simulation()) ads->CloseAd();
    });
    panel.SetActive(false);
    m_panel = panel;

    SceneObject& banner = world.CreateObject("Ad Banner", &root);
    auto& bannerRect = banner.AddComponent<LayoutRect>();
    bannerRect.SetAnchorMin({0.0f, 0.0f});
    bannerRect.SetAnchorMax({1.0f, 0.0f});
    bannerRect.SetPivot({0.5f, 0.0f});
    // Read once while building: changing bannerHeight later does not resize the strip.
    bannerRect.SetSizeDelta({0.0f, bannerHeight});
    banner.AddComponent<Image>().SetColor(Color{0.2f, 0.2f, 0.24f, 1.0f});
    AddLabel(world, banner, "Ad Banner Label", 40.0f, "banner advertisement");
    banner.SetActive(false);
    m_banner = banner;
}

void PlaceholderAdScreen::OnLateFrame() {
    const DesktopAdMediation* ads = Simulation();
    const bool showing = ads != nullptr && ads->ShowingFormat().has_value();
    const bool banner = ads != nullptr && ads->IsBannerShown();
    // Switched only on a change, not set again in every frame.
    if (m_panel && m_panel->ActiveSelf() != showing) m_panel->SetActive(showing);
    if (m_banner && m_banner->ActiveSelf() != banner) m_banner->SetActive(banner);
    if (showing && m_countdown) {
        // Rounded up, so 4.2 seconds left reads 5 and 0.3 reads 1; the count does not show 0 while
        // time remains.
        const int seconds = static_cast<int>(std::ceil(ads->ShowingRemaining()));
        // Safe to dereference, because showing is true only when a format is present.
        const bool rewarded = *ads->ShowingFormat() == AdFormat::Rewarded;
        m_countdown->SetText(fmt::format("{0} in {1} s", rewarded ? "Reward" : "Closes", seconds));
    }
}

bool PlaceholderAdScreen::IsAdPanelShown() const {
    return m_panel && m_panel->ActiveSelf();
}
bool PlaceholderAdScreen::IsBannerShown() const {
    return m_banner && m_banner->ActiveSelf();
}

}  // namespace engine
