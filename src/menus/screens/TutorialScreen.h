#pragma once
// A one-time tutorial: it freezes game time while it shows and releases it on the next
// touch after it has fully appeared. The steering and the aiming tutorials are the two.
#include "engine/Ref.h"
#include "menus/Menu.h"

namespace InputUtils {
class World;
}

namespace freefall {

class LevelInfo;

class TutorialScreen : public VelmoraTools::Menus::Menu {
public:
    // Hide, then ramp game time back to 1.
    void End();

protected:
    // `screenName` names the screen in its log lines.
    explicit TutorialScreen(const char* screenName) : m_screenName(screenName) {}

    // Ramps game time down to 0.
    void OnShowStart() override;
    // Registers End for the next touch, once the screen has fully appeared.
    void OnShowEnd() override;

private:
    InputUtils::World* WorldPointer();
    LevelInfo* GetLevelInfo();

    const char* m_screenName;
    engine::Ref<InputUtils::World> m_world;
    engine::Ref<LevelInfo> m_levelInfo;
};

}  // namespace freefall
