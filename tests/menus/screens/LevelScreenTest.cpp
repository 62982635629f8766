/*
 * Checks how the level screen shows progress as an altitude, a fill bar and a cursor. The static
 * altitude conversion is tried on its own first. Then a level runs with the widgets attached
 * before it starts, and they are read at the start, a quarter of the way in, while a tutorial
 * holds game time still, and after the end.
 */
#include <gtest/gtest.h>

#include "../../game/LevelRunFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "menus/screens/LevelScreen.h"

using freefall::LevelScreen;

TEST(LevelScreenAltitudeTest, FallsFromTwelveThousandToThreeHundredFeet) {
    struct Case {
        float percent;
        int feet;
    };
    // The altitude is 12000 - 11700 * percent, so 0.25 gives 12000 - 2925 = 9075. Values outside 0
    // to 1 are held at the ends.
    for (const Case& c : {Case{0.0f, 12000}, Case{0.25f, 9075}, Case{0.5f, 6150}, Case{1.0f, 300},
                          Case{1.5f, 300}, Case{-0.5f, 12000}}) {
        EXPECT_EQ(LevelScreen::Altitude(c.percent), c.feet) << c.percent;
    }
    EXPECT_EQ(LevelScreen::AltitudeText(0.25f), "9075 Ft");
}

namespace {

class LevelScreenTest : public game_test::LevelRunFixture {};

}  // namespace

TEST_F(LevelScreenTest, BarMarkerAndAltitudeFollowTheLevelAndStandStillInFrozenTime) {
    freefall::LevelInfo& run = Build(game_test::Design({20.0f}));
    engine::SceneObject& fill = world.CreateObject("Fill", &level->Owner());
    level->_fill = &fill.AddComponent<engine::Image>();
    engine::SceneObject& cursor = world.CreateObject("Cursor", &level->Owner());
    engine::LayoutRect& cursorRect = cursor.AddComponent<engine::LayoutRect>();
    cursorRect.SetAnchorMin({0.0f, 0.2f});
    cursorRect.SetAnchorMax({0.0f, 0.8f});
    level->_fillCursor = &cursorRect;
    level->_altitudeText = &world.CreateObject("Altitude", &level->Owner()).AddComponent<engine::Text>();
    StartRunning();
    EXPECT_NEAR(level->_fill->FillAmount(), 0.0f, 0.01f);
    EXPECT_EQ(level->_altitudeText->GetText(), "12000 Ft");

    // Steps only what is left until 5 s after the start, as starting may have used some time
    // already; 5 of 20 s is a quarter.
    StepSeconds(5.0 - (Now() - run.StartedAt()));
    EXPECT_NEAR(level->_fill->FillAmount(), 0.25f, 0.01f);
    EXPECT_NEAR(cursorRect.AnchorMin().x, 0.25f, 0.01f);
    EXPECT_NEAR(cursorRect.AnchorMax().x, 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(cursorRect.AnchorMin().y, 0.2f) << "the vertical anchors stay";
    EXPECT_FLOAT_EQ(cursorRect.AnchorMax().y, 0.8f);

    moveTutorial->Show();
    StepSeconds(0.6);
    const std::string frozen = level->_altitudeText->GetText();
    StepSeconds(5.0);
    EXPECT_EQ(level->_altitudeText->GetText(), frozen) << "the tutorial froze game time";
    Tap();
    StepSeconds(0.6);
    EXPECT_TRUE(moveTutorial->IsHiddenOrAlmost());
    StepSeconds(1.0);
    EXPECT_NE(level->_altitudeText->GetText(), frozen);

    // More than the rest of the level, so the bar must stop at full.
    StepSeconds(20.0);
    EXPECT_FLOAT_EQ(level->_fill->FillAmount(), 1.0f);
}
