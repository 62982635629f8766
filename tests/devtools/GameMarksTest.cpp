/*
 * Checks that the game's own components carry marks the inspector can turn into working editors.
 * Each test builds a headless world, adds components and then a panel, and runs one step so that
 * the panel scans the scene and builds its cards. Editors are looked up by marked name and
 * operated as a user would, and the result is read from the component itself. The names and editor
 * types used here therefore have to match the game's marks.
 */
#include <gtest/gtest.h>

#include "ambient/Rotator.h"
#include "devtools/CounterAgent.h"
#include "devtools/DropAgent.h"
#include "devtools/GameMarks.h"
#include "devtools/MethodAgent.h"
#include "devtools/SliderAgent.h"
#include "devtools/TessivGUI.h"
#include "devtools/VectorAgent.h"
#include "engine/World.h"
#include "player/HealthBar.h"
#include "player/Player.h"
#include "player/Shoot.h"
#include "player/Weapon.h"

namespace {

// Returns the first editor on the card with this name, or null if the name is absent or the editor
// is of another type. Method editors are found the same way, by method name.
template <class A>
A* Editor(const Tessiv::MinionCard& card, const std::string& field) {
    for (const std::unique_ptr<Tessiv::Agent>& agent : card.agents) {
        if (agent->field == field) return dynamic_cast<A*>(agent.get());
    }
    return nullptr;
}

TEST(GameMarksTest, TheGamesTuningMembersGetTheirEditors) {
    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60.0, .headless = true}};
    freefall::Rotator& rotator = world.CreateObject("Fan").AddComponent<freefall::Rotator>();
    freefall::HealthBar& bar = world.CreateObject("Bar").AddComponent<freefall::HealthBar>();
    Tessiv::TessivGUI& gui = world.CreateObject("Panel").AddComponent<Tessiv::TessivGUI>();
    world.StepFixed(1);
    // Two cards for three components: the panel gets none for itself. Cards follow creation order,
    // so the fan is 0 and the health bar 1.
    ASSERT_EQ(gui.minions.size(), 2u);

    const Tessiv::MinionCard& fan = *gui.minions[0];
    auto* speed = Editor<Tessiv::CounterAgent>(fan, "_speed");
    ASSERT_NE(speed, nullptr);
    speed->PressForward();
    EXPECT_FLOAT_EQ(rotator._speed, 1.25f);
    auto* axis = Editor<Tessiv::DropAgent>(fan, "_aroundAxis");
    ASSERT_NE(axis, nullptr);
    // Chooses by position in the list of options; the second one is Y.
    axis->Choose(1);
    EXPECT_EQ(rotator._aroundAxis, freefall::Rotator::Axis::Y);
    auto* play = Editor<Tessiv::MethodAgent>(fan, "Play");
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->Execute());
    EXPECT_TRUE(rotator.IsSpinning());

    const Tessiv::MinionCard& healthBar = *gui.minions[1];
    auto* refreshTime = Editor<Tessiv::SliderAgent>(healthBar, "_refreshTime");
    ASSERT_NE(refreshTime, nullptr);
    refreshTime->MoveSlider(0.5f);
    EXPECT_FLOAT_EQ(bar._refreshTime, 0.5f);
    auto* refresh = Editor<Tessiv::MethodAgent>(healthBar, "Refresh");
    ASSERT_NE(refresh, nullptr);
    // The argument is compared as a float value, so a mark whose default was the integer 1 would
    // not be equal.
    EXPECT_EQ(refresh->parametorObjects.front(), Tessiv::FieldValue(1.0f));
}

TEST(GameMarksTest, ThePlayersDriftAndTheWeaponsRateAreTunedLive) {
    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60.0, .headless = true}};
    engine::SceneObject& body = world.CreateObject("Player");
    freefall::Player& player = body.AddComponent<freefall::Player>();
    freefall::Shoot& gun = body.AddComponent<freefall::Shoot>();
    // The weapon is in place before the step below, in which the panel scans and reads the fields.
    // The firerate field belongs to this object and not to Shoot.
    gun._weapon = std::make_shared<freefall::Weapon>();
    gun._weapon->SetFirerate(4.0f);
    Tessiv::TessivGUI& gui = world.CreateObject("Panel").AddComponent<Tessiv::TessivGUI>();
    world.StepFixed(1);
    // Both components sit on one object, yet each gets its own card, in the order they were added.
    ASSERT_EQ(gui.minions.size(), 2u);

    auto* drift = Editor<Tessiv::VectorAgent>(*gui.minions[0], "_moveNoiseFactor");
    ASSERT_NE(drift, nullptr);
    drift->EditComponent(1, "0.4");
    EXPECT_FLOAT_EQ(player._moveNoiseFactor.y, 0.4f);
    EXPECT_NE(Editor<Tessiv::VectorAgent>(*gui.minions[0], "_moveNoiseDurationBounds"), nullptr);

    // The rate is the shared weapon's: the slider writes through to it.
    auto* rate = Editor<Tessiv::SliderAgent>(*gui.minions[1], "Firerate");
    ASSERT_NE(rate, nullptr);
    rate->MoveSlider(0.5f);
    EXPECT_FLOAT_EQ(gun._weapon->Firerate(), 10.0f);
    // The delay follows the rate: 10 shots a second leave 0.1 seconds between shots, so the write
    // must go through the weapon's rate and not around it.
    EXPECT_FLOAT_EQ(gun._weapon->FireDelay(), 0.1f);
}

}  // namespace
