/*
 * Registers End for a touch once the screen is shown; End gives the haptic pulse, hides the screen
 * and begins the level. Without a level run the screen still hides, but nothing begins.
 */
#include "menus/screens/StartScreen.h"

#include "engine/platform/Haptics.h"
#include "game/LevelInfo.h"
#include "input/World.h"
#include "menus/screens/ScreenLookups.h"

namespace freefall {

void StartScreen::OnShowEnd() {
    if (InputUtils::World* world = WorldPointer()) world->SingleActionOnDown.Add(this, &StartScreen::End);
}

void StartScreen::End() {
    engine::Haptics::LightImpact();
    Hide();
    engine::Ref<LevelInfo> levelInfo;
    if (LevelInfo* run = FindLevelInfo(levelInfo, "StartScreen")) run->Begin();
}

InputUtils::World* StartScreen::WorldPointer() {
    return FindWorldPointer(m_world, "StartScreen");
}

}  // namespace freefall
