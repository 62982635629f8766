/*
 * Waits for a touch once the screen is shown, then hides it and restarts the level. Hiding comes
 * before the look-up, so the screen closes even when no level run is found.
 */
#include "menus/screens/DefeatScreen.h"

#include "engine/platform/Haptics.h"
#include "game/LevelInfo.h"
#include "input/World.h"
#include "menus/screens/ScreenLookups.h"

namespace freefall {

void DefeatScreen::OnShowEnd() {
    if (InputUtils::World* world = WorldPointer()) world->SingleActionOnDown.Add(this, &DefeatScreen::End);
}

void DefeatScreen::End() {
    engine::Haptics::LightImpact();
    Hide();
    engine::Ref<LevelInfo> levelInfo;
    if (LevelInfo* run = FindLevelInfo(levelInfo, "DefeatScreen")) run->RestartLevel();
}

InputUtils::World* DefeatScreen::WorldPointer() {
    return FindWorldPointer(m_world, "DefeatScreen");
}

}  // namespace freefall
