#pragma once
// What the desktop ad simulation looks like: while an interstitial or rewarded
// video "plays", a full-screen panel above every canvas says so, counts down and
// offers a close button (closing early earns no reward); while a banner is shown,
// a strip at the bottom of the screen stands in for it. Does nothing with any
// other ad service.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {

class SceneObject;
class Text;

class PlaceholderAdScreen : public Component {
public:
    // Reference-resolution height of the banner strip.
    float bannerHeight = 150.0f;
    int sortingOrder = 30000;

    bool IsAdPanelShown() const;
    bool IsBannerShown() const;

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    void Build();

    Ref<SceneObject> m_panel;
    Ref<SceneObject> m_banner;
    Ref<Text> m_countdown;
};

}  // namespace engine
