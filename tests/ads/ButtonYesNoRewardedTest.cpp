/*
 * Drives the yes/no offer through a real world: one test steps time to watch the no button's
 * widget group go from hidden to touchable to fully opaque, the other calls the click methods
 * directly and records what arrives at the three events. The first test depends on order: the
 * group is assigned while the object is inactive, because activation is what hides the button and
 * starts its delay.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ads/ButtonYesNoRewarded.h"
#include "engine/World.h"
#include "engine/ui/WidgetGroup.h"

namespace {

using VelmoraTools::DulmoManager::ButtonYesNoRewarded;

TEST(ButtonYesNoRewardedTest, NoButtonAppearsAfterItsRealTimeDelayEvenWhilePaused) {
    engine::World world;
    engine::SceneObject& root = world.CreateObject("Offer");
    root.SetActive(false);
    engine::SceneObject& no = world.CreateObject("No", &root);
    auto& group = no.AddComponent<engine::WidgetGroup>();
    auto& offer = root.AddComponent<ButtonYesNoRewarded>();
    offer.noButtonCanvasGroup = &group;
    world.GetTime().SetTimeScale(0.0);  // the game is paused behind the offer

    root.SetActive(true);
    EXPECT_EQ(group.Alpha(), 0.0f);
    EXPECT_FALSE(group.Interactable());
    EXPECT_FALSE(group.BlocksTouches());
    // A delay counted in game time would never end at time scale zero. The checks at 0.9 s and 1.1
    // s place its end between the two.
    world.StepSeconds(0.9);
    EXPECT_FALSE(group.Interactable());
    world.StepSeconds(0.2);
    EXPECT_TRUE(group.Interactable());
    EXPECT_TRUE(group.BlocksTouches());
    // Touches are already accepted at 1.1 s, while full alpha is expected only by 1.4 s, which
    // leaves room for a fade-in.
    world.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);

    // Shown again, it hides the no button again.
    root.SetActive(false);
    root.SetActive(true);
    EXPECT_EQ(group.Alpha(), 0.0f);
    EXPECT_FALSE(group.Interactable());
}

TEST(ButtonYesNoRewardedTest, ClicksReachTheirEvents) {
    engine::World world;
    auto& offer = world.CreateObject("Offer").AddComponent<ButtonYesNoRewarded>();
    int no = 0;
    int yesBefore = 0;
    std::vector<bool> yesAfter;
    offer.OnNo.Add([&no] { ++no; });
    offer.OnYesBeforeRewarded.Add([&yesBefore] { ++yesBefore; });
    offer.OnYesAfterRewarded.Add([&yesAfter](bool rewarded) { yesAfter.push_back(rewarded); });
    offer.OnClickNo();
    offer.OnClickYesBeforeRewarded();
    // False comes before true, so the vector shows that the flag is passed on and the order kept.
    offer.OnClickYesAfterRewarded(false);
    offer.OnClickYesAfterRewarded(true);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yesBefore, 1);
    EXPECT_EQ(yesAfter, (std::vector<bool>{false, true}));
}

}  // namespace
