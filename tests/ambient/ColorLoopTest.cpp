/*
 * Runs a colour loop on an image and reads the red channel as a clock: a gradient from black to
 * white over one second makes red equal to the elapsed part of the pass. Stopping, finishing a
 * single pass and deactivating each bring the image's own colour back. Activate comes first in
 * each test, since it fills in the fields and then switches the object on.
 */
#include <gtest/gtest.h>

#include "AmbientFixture.h"
#include "LogCapture.h"
#include "ambient/ColorLoop.h"
#include "engine/Gradient.h"
#include "engine/ui/Image.h"

namespace {

using freefall::ColorLoop;

// Its channels differ, while the gradient holds only greys, so a match means the colour was
// restored and not sampled.
const engine::Color START_COLOR{0.2f, 0.4f, 0.6f, 1.0f};

class ColorLoopTest : public ambient_test::AmbientFixture {
protected:
    engine::SceneObject& object = MakeInactive("Glow");
    engine::Image& image = object.AddComponent<engine::Image>();
    ColorLoop& loop = object.AddComponent<ColorLoop>();

    // Black to white over one second; the image starts in its own colour.
    void Activate(float duration = 1.0f, float shift = 0.0f, bool playWhenActivated = false) {
        // Set before activation, so that this is the colour the component takes as its original.
        image.SetColor(START_COLOR);
        loop._graphic = &image;
        loop._duration = duration;
        loop._shift = shift;
        loop._playWhenActivated = playWhenActivated;
        loop._gradient = engine::Gradient({{engine::Colors::Black, 0.0f}, {engine::Colors::White, 1.0f}},
                                          {{1.0f, 0.0f}, {1.0f, 1.0f}});
        object.SetActive(true);
    }
    float Red() const { return image.Color().r; }
};

TEST_F(ColorLoopTest, LoopRunsTheGradientEveryDurationUntilStopped) {
    Activate();
    EXPECT_EQ(loop.OriginalColor(), START_COLOR);
    loop.PlayLoop();
    EXPECT_TRUE(loop.IsPlaying());
    StepSeconds(0.5);
    EXPECT_NEAR(Red(), 0.5f, 0.05f);
    StepSeconds(0.45);
    EXPECT_NEAR(Red(), 0.95f, 0.05f);
    StepSeconds(0.1);  // a new cycle began
    EXPECT_NEAR(Red(), 0.05f, 0.05f);
    // Two whole cycles later the colour is at the same point, so no drift has built up.
    StepSeconds(2.0);
    EXPECT_NEAR(Red(), 0.05f, 0.05f);
    EXPECT_TRUE(loop.IsPlaying());
    loop.Stop();
    EXPECT_FALSE(loop.IsPlaying());
    EXPECT_EQ(image.Color(), START_COLOR);
    StepSeconds(0.5);
    EXPECT_EQ(image.Color(), START_COLOR);
}

TEST_F(ColorLoopTest, OncePlaysOnePassRestoresTheColourAndIsDone) {
    Activate(1.0f, 0.5f);
    loop.PlayOnce();
    // The shift of 0.5 s delays the pass, which runs from 0.5 s to 1.5 s. The checks fall at 0.4 s
    // in the delay, at 1.0 s halfway through, and at 1.6 s after the end.
    StepSeconds(0.4);
    EXPECT_EQ(image.Color(), START_COLOR);  // still in the start delay
    StepSeconds(0.6);
    EXPECT_NEAR(Red(), 0.5f, 0.05f);
    StepSeconds(0.6);
    EXPECT_EQ(image.Color(), START_COLOR);
    EXPECT_FALSE(loop.IsPlaying());
    loop.PlayOnce();  // not refused as still playing
    StepSeconds(1.0);
    EXPECT_NEAR(Red(), 0.5f, 0.05f);
}

TEST_F(ColorLoopTest, PlayingRefusesANewPlayUnlessInterrupting) {
    Activate();
    loop.PlayOnce();
    StepSeconds(0.9);
    loop.PlayLoop();  // refused: the pass ends and the loop never starts
    StepSeconds(0.3);
    EXPECT_EQ(image.Color(), START_COLOR);
    EXPECT_FALSE(loop.IsPlaying());

    loop._interrupt = true;
    loop.PlayOnce();
    // The loop takes over at 0.9 s and starts from the beginning, so 0.3 s later red is 0.3. Had
    // the old pass ended first, it would be about 0.2.
    StepSeconds(0.9);
    loop.PlayLoop();
    StepSeconds(0.3);
    EXPECT_NEAR(Red(), 0.3f, 0.05f);
    EXPECT_TRUE(loop.IsPlaying());
}

TEST_F(ColorLoopTest, LoopOfNoLengthIsRefusedAndOnceOfNoLengthEndsAtOnce) {
    for (float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        Activate(duration);
        // Made anew for each duration, so the single warning expected belongs to this one.
        LogCapture log;
        loop.PlayLoop();
        EXPECT_FALSE(loop.IsPlaying());
        EXPECT_EQ(log.Warnings().size(), 1u);
        StepSeconds(0.2);
        EXPECT_EQ(image.Color(), START_COLOR);

        loop.PlayOnce();
        // Unlike the loop, a single pass of no length is accepted; it ends within 0.1 s and leaves
        // the original colour.
        StepSeconds(0.1);
        EXPECT_FALSE(loop.IsPlaying());
        EXPECT_EQ(image.Color(), START_COLOR);
        // Switched off so that the next Activate is a real activation with the new duration.
        object.SetActive(false);
    }
}

TEST_F(ColorLoopTest, PlaysOnActivationAndStopsOnDeactivation) {
    Activate(1.0f, 0.0f, /*playWhenActivated=*/true);
    StepSeconds(0.5);
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_NEAR(Red(), 0.5f, 0.05f);
    object.SetActive(false);
    EXPECT_FALSE(loop.IsPlaying());
    EXPECT_EQ(image.Color(), START_COLOR);
}

}  // namespace
