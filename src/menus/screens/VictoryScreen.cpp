/*
 * Registers End for a touch once the screen is shown, then hides the screen and moves the level
 * run on to the next level.
 */
#include "menus/screens/VictoryScreen.h"

#include "engine/platform/Haptics.h"
#include "game/LevelInfo.h"
#include "input/World.h"
#include "menus/screens/ScreenLookups.h"

namespace freefall {

void VictoryScreen::OnShowEnd() {
    if (InputUtils::World* world = WorldPointer()) world->SingleActionOnDown.Add(this, &VictoryScreen::End);
}

void VictoryScreen::End() {
    engine::Haptics::LightImpact();
    Hide();
    // This reference is local, so the level run is looked up afresh on each call.
    engine::Ref<LevelInfo> levelInfo;
    if (LevelInfo* run = FindLevelInfo(levelInfo, "VictoryScreen")) run->NextLevel();
}

InputUtils::World* VictoryScreen::WorldPointer() {
    return FindWorldPointer(m_world, "VictoryScreen");
}

}  // namespace freefall
