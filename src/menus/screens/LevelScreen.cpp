/*
 * Shows the level's progress as a bar fill, a marker and an altitude text, all taken from one
 * reading of the level run so that they agree. The values are set as the screen starts to show and
 * on physics steps while it is displayed.
 */
#include "menus/screens/LevelScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "game/LevelInfo.h"
#include "menus/screens/ScreenLookups.h"

namespace freefall {

int LevelScreen::Altitude(float percent) {
    const float clamped = std::clamp(percent, 0.0f, 1.0f);
    // Linear and rounded down: 0.5 gives 12000 - 11700 * 0.5 = 6150, and 0.0001 gives 11998.83,
    // shown as 11998.
    return static_cast<int>(std::floor(static_cast<float>(MAX_ALTITUDE) +
                                       static_cast<float>(MIN_ALTITUDE - MAX_ALTITUDE) * clamped));
}

std::string LevelScreen::AltitudeText(float percent) {
    return fmt::format("{0} Ft", Altitude(percent));
}

void LevelScreen::OnShowStart() {
    SetValueInstantly();
}

void LevelScreen::OnPhysicsStep() {
    if (IsDisplayed()) SetValueInstantly();
}

void LevelScreen::SetValueInstantly() {
    LevelInfo* run = GetLevelInfo();
    if (run == nullptr) return;
    const float percent = run->PercentLevelTime();
    if (engine::Image* fill = _fill.Get()) fill->SetFillAmount(percent);
    if (engine::LayoutRect* cursor = _fillCursor.Get()) {
        // Both anchors get the same x, and each keeps its own y.
        cursor->SetAnchorMin({percent, cursor->AnchorMin().y});
        cursor->SetAnchorMax({percent, cursor->AnchorMax().y});
    }
    if (engine::Text* altitude = _altitudeText.Get()) altitude->SetText(AltitudeText(percent));
}

LevelInfo* LevelScreen::GetLevelInfo() {
    return FindLevelInfo(m_levelInfo, "LevelScreen");
}

}  // namespace freefall
