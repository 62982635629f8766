#pragma once
// Keeps a stretched interface rectangle inside the device's safe area, leaving the strip
// at the bottom free for a banner advertisement while one is shown. The rectangle is
// recomputed once a frame, after all updates, when it was enabled, when its dimensions
// changed or when the banner height changed.
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/LayoutRect.h"

namespace VelmoraTools::Menus {

class SafeArea : public engine::Component {
public:
    // The banner is `height` pixels tall (0 once it is hidden); marks every enabled instance.
    static void AdsHeightChanged(float height);
    static float AdsHeight() { return adsHeight; }
    static const std::vector<engine::Ref<SafeArea>>& SafeAreas() { return safeAreas; }
    // Raised after an instance recomputed its rectangle.
    static inline engine::Event<> OnSafeAreaChanged;

    bool UsingAdsHeight() const { return usingAdsHeight; }
    void SetUsingAdsHeight(bool use) {
        usingAdsHeight = use;
        updateRectThisFrame = true;
    }
    bool UpdateRectThisFrame() const { return updateRectThisFrame; }

    // Places the rectangle now: the safe area (minus the banner strip) mapped from screen
    // pixels into the parent's units.
    void UpdateRect();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    engine::LayoutRect* OwnRect();
    engine::Vector2 ParentSize();

    static inline std::vector<engine::Ref<SafeArea>> safeAreas;
    static inline float adsHeight = 0.0f;

    bool destroyed = false;
    bool updateRectThisFrame = false;
    engine::Ref<engine::LayoutRect> layoutRect;
    engine::Ref<engine::LayoutRect> parentLayoutRect;
    bool parentLookedUp = false;
    bool usingAdsHeight = true;
    // Size seen at the last check, to notice changes of the rectangle's dimensions.
    engine::Vector2 _lastSize{-1.0f, -1.0f};
};

}  // namespace VelmoraTools::Menus
