/*
 * Checks how a gradient turns its keys into one colour for a given time, and how it is written to
 * and read from JSON. Colours and alphas are separate key lists, so one time can fall between
 * different pairs in each. Lookups are compared channel by channel with a small tolerance, while
 * JSON round trips and refused reads compare whole gradients with ==.
 */
#include <gtest/gtest.h>

#include "engine/Gradient.h"
#include "engine/Json.h"

namespace engine {
namespace {

void ExpectColorNear(const Color& actual, const Color& expected, const std::string& label) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << label << " channel " << i;
}

TEST(GradientTest, DefaultIsOpaqueWhite) {
    const Gradient gradient;
    for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 3.0f})
        ExpectColorNear(gradient.Evaluate(t), Colors::White, "default");
}

// Red at 0, green at 0.5, blue at 1; alpha 0 at 0.25 and 1 at 0.75.
Gradient ThreeColors(GradientMode mode) {
    // The colour keys are passed out of time order, so the expected colours hold only if the
    // gradient sorts them.
    return Gradient({{Colors::Blue, 1.0f}, {Colors::Red, 0.0f}, {Colors::Green, 0.5f}},
                    {{0.0f, 0.25f}, {1.0f, 0.75f}}, mode);
}

TEST(GradientTest, BlendAndFixedTable) {
    struct Case {
        GradientMode mode;
        float time;
        Color expected;
    };
    // Blend at 0.625 is a quarter of the way from green (0.5) to blue (1), giving 0.75 green and
    // 0.25 blue, while alpha is (0.625 - 0.25) / 0.5 = 0.75. Fixed at 0.3 takes colour from the
    // key at 0.5 and alpha from the key at 0.75.
    const Case cases[] = {
        {GradientMode::Blend, -0.5f, {1.0f, 0.0f, 0.0f, 0.0f}},
        {GradientMode::Blend, 0.0f, {1.0f, 0.0f, 0.0f, 0.0f}},
        {GradientMode::Blend, 0.25f, {0.5f, 0.5f, 0.0f, 0.0f}},
        {GradientMode::Blend, 0.5f, {0.0f, 1.0f, 0.0f, 0.5f}},
        {GradientMode::Blend, 0.625f, {0.0f, 0.75f, 0.25f, 0.75f}},
        {GradientMode::Blend, 1.0f, {0.0f, 0.0f, 1.0f, 1.0f}},
        {GradientMode::Blend, 7.0f, {0.0f, 0.0f, 1.0f, 1.0f}},
        // Fixed: the first key at or after the time.
        {GradientMode::Fixed, 0.0f, {1.0f, 0.0f, 0.0f, 0.0f}},
        {GradientMode::Fixed, 0.1f, {0.0f, 1.0f, 0.0f, 0.0f}},
        {GradientMode::Fixed, 0.25f, {0.0f, 1.0f, 0.0f, 0.0f}},
        {GradientMode::Fixed, 0.3f, {0.0f, 1.0f, 0.0f, 1.0f}},
        {GradientMode::Fixed, 0.5f, {0.0f, 1.0f, 0.0f, 1.0f}},
        {GradientMode::Fixed, 0.51f, {0.0f, 0.0f, 1.0f, 1.0f}},
        {GradientMode::Fixed, 1.0f, {0.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const Gradient gradient = ThreeColors(c.mode);
        ExpectColorNear(gradient.Evaluate(c.time), c.expected,
                        (c.mode == GradientMode::Fixed ? "fixed t=" : "blend t=") + std::to_string(c.time));
    }
}

TEST(GradientTest, KeysAreSortedClampedAndColourAlphaIgnored) {
    // Clamping moves 2 to 1 and -1 to 0, and sorting puts black first. Yellow's own alpha of 0 is
    // dropped: the single alpha key gives 0.5 at both times tested.
    const Gradient gradient({{Color{1.0f, 1.0f, 0.0f, 0.0f}, 2.0f}, {Colors::Black, -1.0f}}, {{0.5f, 0.3f}});
    ASSERT_EQ(gradient.ColorKeys().size(), 2u);
    EXPECT_EQ(gradient.ColorKeys()[0].time, 0.0f);
    EXPECT_EQ(gradient.ColorKeys()[1].time, 1.0f);
    ExpectColorNear(gradient.Evaluate(1.0f), {1.0f, 1.0f, 0.0f, 0.5f}, "end");
    ExpectColorNear(gradient.Evaluate(0.5f), {0.5f, 0.5f, 0.0f, 0.5f}, "middle");

    const Gradient empty({}, {});
    ExpectColorNear(empty.Evaluate(0.4f), Colors::White, "empty keys");
}

TEST(GradientTest, KeysAtTheSameTimeMakeAHardEdge) {
    // Both keys at 0.5 must keep the order they were given in. If blue came first, red would
    // already blend towards blue before 0.5.
    const Gradient gradient(
        {{Colors::Red, 0.0f}, {Colors::Red, 0.5f}, {Colors::Blue, 0.5f}, {Colors::Blue, 1.0f}},
        {{1.0f, 0.0f}});
    ExpectColorNear(gradient.Evaluate(0.49f), Colors::Red, "before");
    ExpectColorNear(gradient.Evaluate(0.5f), Colors::Blue, "at");
    ExpectColorNear(gradient.Evaluate(0.75f), Colors::Blue, "after");
}

TEST(GradientTest, JsonRoundTrip) {
    const Gradient gradient = ThreeColors(GradientMode::Fixed);
    const OrderedJson json = gradient;
    EXPECT_EQ(json["mode"], "Fixed");
    // Keys are written in sorted order, so red comes first, and without a fourth channel because
    // alpha has its own list.
    EXPECT_EQ(json["colorKeys"][0]["color"], OrderedJson::array({1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(json.get<Gradient>(), gradient);
    // nlohmann::json orders members by name, so reading must not depend on the order they were
    // written in.
    EXPECT_EQ(nlohmann::json(gradient).get<Gradient>(), gradient);
}

TEST(GradientTest, JsonMissingMembersKeepDefaults) {
    Gradient gradient;
    // With no colour keys in the text the default white stays, and only alpha changes: halfway
    // from 0 to 1 is 0.5.
    ASSERT_TRUE(FromJsonText(R"({"alphaKeys":[{"alpha":0,"time":0},{"alpha":1,"time":1}]})", gradient));
    EXPECT_EQ(gradient.Mode(), GradientMode::Blend);
    ExpectColorNear(gradient.Evaluate(0.5f), {1.0f, 1.0f, 1.0f, 0.5f}, "white fading in");
}

TEST(GradientTest, MalformedJsonFailsNamingTheMember) {
    struct Case {
        const char* text;
        const char* member;
    };
    for (const Case c : {Case{R"({"mode":"Smooth"})", "mode"}, Case{R"({"colorKeys":{}})", "colorKeys"},
                         Case{R"({"colorKeys":[{"color":[1,0],"time":0}]})", "colorKeys.0.color"},
                         Case{R"({"alphaKeys":[{"alpha":1}]})", "alphaKeys.0.time"}}) {
        // Starts from a gradient unlike the default, so the last check would notice a failed read
        // that reset it as well as one that half filled it.
        Gradient gradient = ThreeColors(GradientMode::Blend);
        std::string error;
        EXPECT_FALSE(FromJsonText(c.text, gradient, &error)) << c.text;
        EXPECT_NE(error.find(c.member), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(gradient, ThreeColors(GradientMode::Blend));
    }
}

}  // namespace
}  // namespace engine
