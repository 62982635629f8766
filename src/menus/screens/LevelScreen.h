#pragma once
// The in-level screen: a progress bar with a marker riding on its fill, and the altitude
// falling from MAX_ALTITUDE to MIN_ALTITUDE feet as the level's time runs. It follows the
// scaled game clock, so it stands still while a tutorial has frozen time.
#include <string>

#include "engine/Ref.h"
#include "menus/Menu.h"

namespace engine {
class Image;
class LayoutRect;
class Text;
}  // namespace engine

namespace freefall {

class LevelInfo;

class LevelScreen : public VelmoraTools::Menus::Menu {
public:
    static constexpr int MIN_ALTITUDE = 300;    // feet, at the end of the level
    static constexpr int MAX_ALTITUDE = 12000;  // feet, at its start
    static constexpr const char* ALTITUDE_FORMAT = "{0} Ft";

    // Authored.
    engine::Ref<engine::Image> _fill;
    engine::Ref<engine::LayoutRect> _fillCursor;
    engine::Ref<engine::Text> _altitudeText;

    // Fill, marker and altitude for the level's current progress.
    void SetValueInstantly();
    // Whole feet at `percent` (0..1) of the level: 12000 at 0, 300 at 1.
    static int Altitude(float percent);
    static std::string AltitudeText(float percent);

protected:
    void OnShowStart() override;
    // While displayed (showing, shown or hiding).
    void OnPhysicsStep() override;

private:
    LevelInfo* GetLevelInfo();

    engine::Ref<LevelInfo> m_levelInfo;
};

}  // namespace freefall
