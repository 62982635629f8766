// The sky-and-light asset: reading the JSON (and refusing a bad file as a whole), and
// applying it to the scene's render settings and sprites, at scene start through
// AmbientManager.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/LogCapture.h"
#include "world/AmbientManager.h"
#include "world/SkyAndLight.h"

using namespace engine;
using freefall::AmbientManager;
using freefall::SkyAndLight;

namespace {

// JSON text or a file is turned into a SkyAndLight object, or into null plus one logged error.
// Apply then copies that object into the process-wide RenderSettings and onto whichever sprites it
// is handed, and AmbientManager triggers the same copy when its object is activated. Because the
// settings are shared by everything in the process, each test starts from and leaves behind the
// defaults.
class SkyAndLightTest : public ::testing::Test {
protected:
    // Resetting on both sides covers values left by earlier tests as well as those this one would
    // leave for later ones.
    void SetUp() override { RenderSettings::Reset(); }
    void TearDown() override { RenderSettings::Reset(); }
};

void ExpectColor(const Color& actual, const Color& expected) {
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(actual[i], expected[i]) << "channel " << i;
}

// Uses an absolute tolerance because rotating by 90° in floats leaves tiny remainders, around
// 4e-8, where the exact answer is 0. The relative comparison used for colours would reject those.
void ExpectVector(const Vector3& actual, const Vector3& expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "axis " << i;
}

TEST_F(SkyAndLightTest, ReadsEveryMemberAndKeepsDefaultsForMissingOnes) {
    const auto sky = SkyAndLight::LoadText(R"({
        "_skyColor": [0.1, 0.2, 0.3],
        "_equatorColor": [0.4, 0.5, 0.6, 0.5],
        "_lightIntensity": 2.5,
        "_lightRotation": [90, 0, 0]
    })",
                                           "sky.json");
    ASSERT_NE(sky, nullptr);
    // Three numbers are accepted as a colour and alpha becomes 1; the equator colour below gives
    // four and keeps its 0.5.
    ExpectColor(sky->_skyColor, {0.1f, 0.2f, 0.3f, 1.0f});
    ExpectColor(sky->_equatorColor, {0.4f, 0.5f, 0.6f, 0.5f});
    // Not in the JSON, so the default stays: opaque black for the ground, white for the light and
    // the fog.
    ExpectColor(sky->_groundColor, {0.0f, 0.0f, 0.0f, 1.0f});
    ExpectColor(sky->_lightColor, Colors::White);
    EXPECT_FLOAT_EQ(sky->_lightIntensity, 2.5f);
    ExpectColor(sky->_fakeFogColor, Colors::White);
    ExpectVector(sky->SunDirection(), {0.0f, -1.0f, 0.0f});  // turned 90° about x: straight down
}

TEST_F(SkyAndLightTest, ABadFileIsRefusedWithOneLineNamingItAndTheProblem) {
    // The problem field is a fragment expected in the logged line, except for "parse", which is
    // only a marker for malformed JSON.
    struct Case {
        const char* text;
        const char* problem;
    };
    // Beyond broken syntax, a misspelt member is an error and not ignored, and array entries are
    // checked for type as well as count: [0, null, 0] has the right length and is still refused.
    const Case cases[] = {
        {"{ \"_skyColor\": [0.1, 0.2", "parse"},
        {"[1, 2, 3]", "JSON object"},
        {R"({"_skyColour": [0, 0, 0]})", "unknown member '_skyColour'"},
        {R"({"_skyColor": [0, 0]})", "'_skyColor'"},
        {R"({"_lightColor": "white"})", "'_lightColor'"},
        {R"({"_lightIntensity": "bright"})", "'_lightIntensity'"},
        {R"({"_lightRotation": [0, null, 0]})", "'_lightRotation'"},
        {R"({"_lightRotation": [0, 0]})", "'_lightRotation'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each case, so the count of one is not inflated by earlier cases.
        LogCapture log;
        EXPECT_EQ(SkyAndLight::LoadText(c.text, "skies/Dusk.json"), nullptr);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("skies/Dusk.json"), std::string::npos) << log.Errors()[0];
        // For malformed JSON only the file name is checked, leaving the wording of the syntax
        // error free to change.
        if (std::string(c.problem) != "parse") {
            EXPECT_NE(log.Errors()[0].find(c.problem), std::string::npos) << log.Errors()[0];
        }
    }
    LogCapture log;
    // A file that cannot be opened fails the same way as bad content: null, and one error with the
    // path.
    EXPECT_EQ(SkyAndLight::LoadFile("/nonexistent/Sky.json"), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("/nonexistent/Sky.json"), std::string::npos);
}

TEST_F(SkyAndLightTest, TheShippedAssetLoads) {
    LogCapture log;
    // The path is built from the source directory given at build time, so the result does not
    // depend on where the tests are run. Since unknown members are refused, renaming a field
    // without updating the asset fails here.
    const auto sky = SkyAndLight::LoadFile(
        (std::filesystem::path(FREEFALL_SOURCE_DIR) / "content/data/SkyAndLight.json").string());
    ASSERT_NE(sky, nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SkyAndLightTest, ApplySetsTheSceneLookAndOnlyTheSpritesGiven) {
    SkyAndLight sky;
    // Compared by pointer further down, so Apply has to hand over this very material and not a
    // copy.
    sky._skybox = std::make_shared<Material>();
    sky._skyColor = {0.1f, 0.2f, 0.3f, 1.0f};
    sky._equatorColor = {0.4f, 0.5f, 0.6f, 1.0f};
    sky._groundColor = {0.7f, 0.8f, 0.9f, 1.0f};
    sky._lightColor = {1.0f, 0.5f, 0.25f, 1.0f};
    sky._lightIntensity = 3.0f;
    sky._lightRotation = {0.0f, 90.0f, 0.0f};
    sky._fakeFogColor = {0.9f, 0.9f, 1.0f, 0.5f};
    sky._backgroundColor = {0.2f, 0.3f, 0.4f, 1.0f};

    World world{WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60.0, .headless = true}};
    SpriteRenderer& fog = world.CreateObject("Fog").AddComponent<SpriteRenderer>();
    // Either sprite may be null. The background colour is set above but has nowhere to go, and
    // Apply must simply pass over it.
    sky.Apply(&fog, nullptr);

    const RenderSettingsData& settings = RenderSettings::Current();
    ExpectColor(settings.ambientSkyColor, sky._skyColor);
    ExpectColor(settings.ambientEquatorColor, sky._equatorColor);
    ExpectColor(settings.ambientGroundColor, sky._groundColor);
    EXPECT_EQ(settings.skybox, sky._skybox);
    ExpectColor(settings.sunColor, sky._lightColor);
    EXPECT_FLOAT_EQ(settings.sunIntensity, 3.0f);
    ExpectVector(settings.sunDirection, {1.0f, 0.0f, 0.0f});  // +z turned 90° about y
    ExpectColor(fog.GetColor(), sky._fakeFogColor);
}

TEST_F(SkyAndLightTest, AmbientManagerAppliesItsLookWhenTheSceneStartsAndNothingWithoutOne) {
    World world{WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60.0, .headless = true}};
    {
        // This half has to run first: it compares the global settings with freshly built defaults,
        // and the second half changes them.
        SceneObject& object = world.CreateObject("Ambient without a look");
        object.SetActive(false);
        object.AddComponent<AmbientManager>();
        object.SetActive(true);
        ExpectColor(RenderSettings::Current().ambientSkyColor, RenderSettingsData{}.ambientSkyColor);
    }
    SceneObject& object = world.CreateObject("Ambient");
    object.SetActive(false);
    SpriteRenderer& fog = world.CreateObject("Fog", &object).AddComponent<SpriteRenderer>();
    SpriteRenderer& background = world.CreateObject("Background", &object).AddComponent<SpriteRenderer>();
    AmbientManager& ambient = object.AddComponent<AmbientManager>();
    // The look and both sprite Refs are assigned while the object is still off, because activation
    // is the moment they are read.
    ambient._skyAndLight = std::make_shared<SkyAndLight>();
    ambient._skyAndLight->_skyColor = {0.3f, 0.2f, 0.1f, 1.0f};
    // Fog and background get different colours so that mixing up the two sprites would fail the
    // checks.
    ambient._skyAndLight->_fakeFogColor = {0.0f, 1.0f, 0.0f, 1.0f};
    ambient._skyAndLight->_backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    ambient._fakeFogSpriteRenderer = Ref<SpriteRenderer>(&fog);
    ambient._backgroundSpriteRenderer = Ref<SpriteRenderer>(&background);
    object.SetActive(true);
    // Checked with no step in between, so the look must be applied during SetActive itself and not
    // on a later frame.
    ExpectColor(RenderSettings::Current().ambientSkyColor, {0.3f, 0.2f, 0.1f, 1.0f});
    ExpectColor(fog.GetColor(), {0.0f, 1.0f, 0.0f, 1.0f});
    ExpectColor(background.GetColor(), {0.0f, 0.0f, 1.0f, 1.0f});
}

}  // namespace
