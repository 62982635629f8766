/*
 * Brackets the steering tutorial with two time scale requests: 0 as the screen starts to show, 1
 * from End. End is registered only after the screen is shown, so an earlier touch does not close
 * it.
 */
#include "menus/screens/MoveTutorial.h"

#include "game/LevelInfo.h"
#include "input/World.h"
#include "menus/screens/ScreenLookups.h"

namespace freefall {

void MoveTutorial::OnShowStart() {
    if (LevelInfo* run = GetLevelInfo()) run->ModifyTimeScale(0.0f);
}

void MoveTutorial::OnShowEnd() {
    if (InputUtils::World* world = WorldPointer()) world->SingleActionOnDown.Add(this, &MoveTutorial::End);
}

void MoveTutorial::End() {
    Hide();
    if (LevelInfo* run = GetLevelInfo()) run->ModifyTimeScale(1.0f);
}

InputUtils::World* MoveTutorial::WorldPointer() {
    return FindWorldPointer(m_world, "MoveTutorial");
}

LevelInfo* MoveTutorial::GetLevelInfo() {
    return FindLevelInfo(m_levelInfo, "MoveTutorial");
}

}  // namespace freefall
