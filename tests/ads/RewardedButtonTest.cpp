/*
 * Tests two buttons that follow whether a rewarded video is ready. Availability is changed through
 * the fixture and reaches an active button as a hook call or as a new sprite; the results are read
 * back from recorded ad events, SDK calls and the images themselves. Options are mostly set while
 * the object is inactive, because activation is when a button reads the current availability,
 * makes its proposal and starts its tweens.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AdvertisementFixture.h"
#include "ads/RewardedButton.h"
#include "ads/RewardedButtonSwitchSprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace {

using VelmoraTools::DulmoManager::RewardedButton;
using VelmoraTools::DulmoManager::RewardedButtonSwitchSprite;
using VelmoraTools::DulmoManager::RotationDirections;

// Writes down each availability hook call in order, so a test sees repeated or missing calls and
// not just the last state.
class RecordingRewardedButton : public RewardedButton {
public:
    void OnRewardedVideoAvailable() override { seen.push_back("available"); }
    void OnRewardedVideoNotAvailable() override { seen.push_back("not available"); }
    std::vector<std::string> seen;
};

class RewardedButtonTest : public AdvertisementFixture {
protected:
    // Compares whole names, so the placement variant sent along with each proposal is left out and
    // one proposal counts as one.
    int Proposals() const {
        int count = 0;
        for (const std::string& name : AdEvents()) count += name == "AdsEstimation:Rewarded:Propose" ? 1 : 0;
        return count;
    }
};

TEST_F(RewardedButtonTest, FollowsAvailabilityWhileEnabledAndProposesEachTime) {
    Ads();
    engine::SceneObject& object = world.CreateObject("Revive");
    object.SetActive(false);
    auto& button = object.AddComponent<RecordingRewardedButton>();
    button.rewardedPlacement = "Revive";
    object.SetActive(true);
    // Activation itself reports the current state; the button does not wait for a first change.
    EXPECT_EQ(button.seen, (std::vector<std::string>{"not available"}));
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"AdsEstimation:Rewarded:Propose",
                                                    "AdsEstimation:Rewarded:Placement:Revive:Propose"}));
    // The second argument is the one this button follows: switching it on and off gives one hook
    // call each.
    SetAvailable(false, true);
    SetAvailable(false, false);
    EXPECT_EQ(button.seen, (std::vector<std::string>{"not available", "available", "not available"}));

    object.SetActive(false);
    // An inactive button hears nothing, so the list stays at three entries. The change is not
    // lost, because the next activation reads the state afresh.
    SetAvailable(false, true);
    EXPECT_EQ(button.seen.size(), 3u);
    object.SetActive(true);
    EXPECT_EQ(button.seen.back(), "available");
    // One proposal per activation: the availability changes in between add none.
    EXPECT_EQ(Proposals(), 2);
}

TEST_F(RewardedButtonTest, ClickPlaysTheVideoOnlyWhenOneIsReady) {
    Ads();
    auto& button = world.CreateObject("Revive").AddComponent<RecordingRewardedButton>();
    int before = 0;
    std::vector<bool> after;
    button.OnClickBeforeRewarded.Add([&before] { ++before; });
    button.OnClickAfterRewarded.Add([&after](bool rewarded) { after.push_back(rewarded); });

    button.OnClick();
    // The before event fires even with no video ready, but no show is requested and the after
    // event stays silent.
    EXPECT_EQ(before, 1);
    EXPECT_EQ(SdkCalls("ShowRewarded"), 0);
    EXPECT_TRUE(after.empty());

    SetAvailable(false, true);
    button.OnClick();
    EXPECT_EQ(SdkCalls("ShowRewarded"), 1);
    // The after event waits for the show to end and passes on its result as the rewarded flag.
    mediation->FinishShow(true);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, (std::vector<bool>{true}));
}

class RewardedButtonSwitchSpriteTest : public AdvertisementFixture {
protected:
    // Builds the offer under an inactive root, so every reference is in place before the first
    // activation. Each test then sets its own options and activates the root itself.
    RewardedButtonSwitchSpriteTest() {
        Ads();
        engine::SceneObject& root = world.CreateObject("Offer");
        root.SetActive(false);
        engine::SceneObject& icon = world.CreateObject("Icon", &root);
        image = &icon.AddComponent<engine::Image>();
        engine::SceneObject& fill = world.CreateObject("Progression", &root);
        progression = &fill.AddComponent<engine::Image>();
        clickable = &root.AddComponent<engine::Button>();
        offer = &root.AddComponent<RewardedButtonSwitchSprite>();
        offer->button = clickable;
        offer->image = image;
        offer->imageProgression = progression;
        offer->spriteVideoAvailable = available;
        offer->spriteVideoNotAvailable = waiting;
        offer->rotateVideoNotAvailable = true;
    }
    // Brings the angle into the range from 0 to 360. fmod keeps the sign of its first operand, so
    // two turns are added first: -135 becomes 585 and then 225.
    float IconAngle() const {
        const float z = image->Owner().GetTransform().LocalEulerAngles().z;
        return std::fmod(z + 720.0f, 360.0f);
    }

    // Each call makes a new sprite over a plain 4 x 4 texture of four bytes a pixel. The tests
    // compare pointers, so it matters that the two icons are different objects, not what they
    // show.
    static std::shared_ptr<const engine::Sprite> Icon(const char* name) {
        auto texture = std::make_shared<engine::UiTexture>();
        texture->width = 4;
        texture->height = 4;
        texture->rgba.assign(4 * 4 * 4, 255);
        return engine::Sprite::Create(name, texture);
    }

    // Initialised here, so both sprites exist before the constructor body hands them to the offer.
    std::shared_ptr<const engine::Sprite> available = Icon("play");
    std::shared_ptr<const engine::Sprite> waiting = Icon("spinner");
    engine::Image* image = nullptr;
    engine::Image* progression = nullptr;
    engine::Button* clickable = nullptr;
    RewardedButtonSwitchSprite* offer = nullptr;
};

TEST_F(RewardedButtonSwitchSpriteTest, WaitingIconTurnsInWholeStepsAndStopsWhenAVideoIsReady) {
    // 0.3 of a turn is 108°. Turning right, that floors to 90; turning left, -108 floors away from
    // zero to -135, which is 225. The two results are therefore not mirror images.
    const struct {
        RotationDirections direction;
        float expected;  // after 0.3 of a turn: floored to 45° steps
    } cases[] = {{RotationDirections::Right, 90.0f}, {RotationDirections::Left, 360.0f - 135.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        // Set while the offer is inactive, because the turning begins on activation.
        offer->rotationDirection = c.direction;
        offer->Owner().SetActive(true);
        EXPECT_EQ(image->Sprite(), waiting);
        EXPECT_FALSE(clickable->Interactable());
        ASSERT_TRUE(offer->RotationTween().IsActive());
        world.StepSeconds(1.3);  // one whole turn and a bit more: the angle keeps adding up
        EXPECT_NEAR(IconAngle(), c.expected, 0.5f);

        SetAvailable(false, true);
        EXPECT_EQ(image->Sprite(), available);
        EXPECT_TRUE(clickable->Interactable());
        // The tween must end as well as the angle return to zero, or the play icon would go on
        // turning.
        EXPECT_FALSE(offer->RotationTween().IsActive());
        EXPECT_NEAR(IconAngle(), 0.0f, 0.01f);
        // Deactivates and takes the video away again, so the next direction starts from the
        // waiting state.
        offer->Owner().SetActive(false);
        SetAvailable(false, false);
    }
}

TEST_F(RewardedButtonSwitchSpriteTest, ProgressionEmptiesOverItsDurationAndHidesWhenOff) {
    offer->rotateVideoNotAvailable = false;
    offer->Owner().SetActive(true);
    EXPECT_FALSE(progression->Owner().ActiveSelf());

    offer->Owner().SetActive(false);
    offer->autoProgression = true;
    offer->Owner().SetActive(true);
    // The test never sets showProgression: autoProgression switches it on at activation.
    EXPECT_TRUE(offer->showProgression);
    EXPECT_TRUE(progression->Owner().ActiveSelf());
    world.StepSeconds(1.5);
    // Half left after 1.5 s matches an even emptying over 3 s. At 3.5 s the fill rests at zero and
    // has not begun again.
    EXPECT_NEAR(progression->FillAmount(), 0.5f, 0.03f);
    world.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(progression->FillAmount(), 0.0f);

    offer->Owner().SetActive(false);
    // Deactivation clears the flag that activation set and ends the tween, even though
    // autoProgression is still on.
    EXPECT_FALSE(offer->showProgression);
    EXPECT_FALSE(offer->ProgressionTween().IsActive());
}

}  // namespace
