/*
 * Asks the level run for time scale 0 when the screen starts to show and registers End for a touch
 * once it is shown. End hides the screen first, then asks for scale 1.
 */
#include "menus/screens/AimTutorial.h"

#include "game/LevelInfo.h"
#include "input/World.h"
#include "menus/screens/ScreenLookups.h"

namespace freefall {

void AimTutorial::OnShowStart() {
    if (LevelInfo* run = GetLevelInfo()) run->ModifyTimeScale(0.0f);
}

void AimTutorial::OnShowEnd() {
    if (InputUtils::World* world = WorldPointer()) world->SingleActionOnDown.Add(this, &AimTutorial::End);
}

void AimTutorial::End() {
    Hide();
    if (LevelInfo* run = GetLevelInfo()) run->ModifyTimeScale(1.0f);
}

InputUtils::World* AimTutorial::WorldPointer() {
    return FindWorldPointer(m_world, "AimTutorial");
}

LevelInfo* AimTutorial::GetLevelInfo() {
    return FindLevelInfo(m_levelInfo, "AimTutorial");
}

}  // namespace freefall
