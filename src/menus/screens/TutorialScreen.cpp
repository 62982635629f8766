/*
 * Holds the shared course of a tutorial: time scale 0 at show start, End registered at show end,
 * then hide and scale 1. Without a world pointer End is not registered, and time stays frozen
 * until something else calls it.
 */
#include "menus/screens/TutorialScreen.h"

#include "game/LevelInfo.h"
#include "input/World.h"
#include "menus/screens/ScreenLookups.h"

namespace freefall {

void TutorialScreen::OnShowStart() {
    if (LevelInfo* run = GetLevelInfo()) run->ModifyTimeScale(0.0f);
}

void TutorialScreen::OnShowEnd() {
    if (InputUtils::World* world = WorldPointer()) world->SingleActionOnDown.Add(this, &TutorialScreen::End);
}

void TutorialScreen::End() {
    Hide();
    if (LevelInfo* run = GetLevelInfo()) run->ModifyTimeScale(1.0f);
}

InputUtils::World* TutorialScreen::WorldPointer() {
    return FindWorldPointer(m_world, m_screenName);
}

LevelInfo* TutorialScreen::GetLevelInfo() {
    return FindLevelInfo(m_levelInfo, m_screenName);
}

}  // namespace freefall
