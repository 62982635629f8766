// Transition assets: JSON round trip in member order, the shipped assets, bad input.
#include <gtest/gtest.h>

#include <filesystem>

#include "LogCapture.h"
#include "TestDataDir.h"
#include "menus/Animator.h"
#include "menus/Fade.h"
#include "menus/Move.h"
#include "menus/MoveAndFade.h"
#include "menus/Pop.h"
#include "menus/Scale.h"
#include "menus/TransitionAsset.h"
#include "menus/Wait.h"

using namespace VelmoraTools::Menus;

namespace menus_test {
namespace {

// Members are moved off their defaults, such as a fade duration of 0.4 instead of 0.25, because a
// value lost in loading would otherwise be replaced by an equal default and go unnoticed.
std::vector<std::shared_ptr<Transition>> OneOfEach() {
    engine::AnimationCurve bounce(
        {{0.0f, 0.0f, 0.0f, 3.0f}, {0.6f, 1.2f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    auto fade = std::make_shared<Fade>();
    fade->SetDuration(0.4f);
    fade->SetFromAlpha(0.1f);
    fade->SetCurve(bounce);
    auto move = std::make_shared<Move>();
    move->SetFrom({0.5f, -1.0f});
    auto moveAndFade = std::make_shared<MoveAndFade>();
    MoveFadeProperties mf;
    mf.MoveDelay = 0.1f;
    mf.ToPosition = {1.0f, 0.0f};
    mf.MoveCurve = bounce;
    moveAndFade->SetMoveFadeProperties(mf);
    auto pop = std::make_shared<Pop>();
    PopProperties p;
    p.FadeDelay = 0.1f;
    p.FromScale = {0.5f, 0.5f, 1.0f};
    p.ScaleCurve = bounce;
    pop->SetPopProperties(p);
    auto scale = std::make_shared<Scale>();
    scale->SetTo({2.0f, 2.0f, 2.0f});
    auto wait = std::make_shared<Wait>();
    wait->SetDuration(1.5f);
    auto animator = std::make_shared<VelmoraTools::Menus::Animator>();
    animator->SetParameterType(VelmoraTools::Menus::Animator::ParameterTypes::Int);
    animator->SetParameterName("Stage");
    // The value goes with the parameter type chosen above: an Int parameter carries the int value.
    animator->SetParameterValueInt(3);
    return {fade, move, moveAndFade, pop, scale, wait, animator};
}

TEST(TransitionAssetTest, EveryVariantSurvivesASaveAndLoad) {
    TestDataDir data;
    for (const auto& original : OneOfEach()) {
        SCOPED_TRACE(original->TypeName());
        // The type name serves as the file name, so each variant gets its own file.
        const std::string path = data.File(std::string(original->TypeName()) + ".json");
        ASSERT_TRUE(TransitionAsset::SaveFile(path, *original));
        const auto loaded = TransitionAsset::LoadFile(path);
        // An assertion that ends the test, since the next lines dereference the result.
        ASSERT_NE(loaded, nullptr);
        EXPECT_STREQ(loaded->TypeName(), original->TypeName());
        // Comparing the JSON covers nested properties and curves in one go, without an equality
        // operator on each transition.
        EXPECT_EQ(TransitionAsset::ToJson(*loaded), TransitionAsset::ToJson(*original));
    }
}

TEST(TransitionAssetTest, MembersAreWrittenInTheirAuthoredOrder) {
    Pop pop;
    const engine::OrderedJson json = TransitionAsset::ToJson(pop);
    std::vector<std::string> top;
    for (const auto& [key, value] : json.items()) top.push_back(key);
    // The order is what counts here: an object that sorts its keys would put "_popProperties"
    // first, because '_' comes before 't'.
    EXPECT_EQ(top, (std::vector<std::string>{"type", "_popProperties"}));
    std::vector<std::string> members;
    for (const auto& [key, value] : json["_popProperties"].items()) members.push_back(key);
    // Comparing the whole list also catches a member that is missing, added or renamed.
    EXPECT_EQ(members, (std::vector<std::string>{"FromAlpha", "ToAlpha", "FadeDelay", "FadeDuration",
                                                 "FadeCurve", "ScaleDelay", "ScaleDuration", "ScaleCurve",
                                                 "FromScale", "ToScale"}));
    // A curve that is not set is written as null and not left out, so its key keeps its place in
    // the list above.
    EXPECT_TRUE(json["_popProperties"]["FadeCurve"].is_null());
}

TEST(TransitionAssetTest, MissingMembersKeepTheirDefaults) {
    // Only one member is given, and the source name "inline" stands where a file path would.
    const auto loaded = TransitionAsset::LoadText(R"({"type": "Fade", "_toAlpha": 0.5})", "inline");
    ASSERT_NE(loaded, nullptr);
    // The cast to a reference throws if the loader built another type, which fails the test.
    const auto& fade = dynamic_cast<const Fade&>(*loaded);
    EXPECT_FLOAT_EQ(fade.Duration(), 0.25f);
    EXPECT_FLOAT_EQ(fade.FromAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(fade.ToAlpha(), 0.5f);
    // A missing curve loads as no curve at all, not as an empty one.
    EXPECT_FALSE(fade.Curve().has_value());
}

TEST(TransitionAssetTest, TheShippedTransitionsLoad) {
    const std::filesystem::path folder =
        std::filesystem::path(FREEFALL_SOURCE_DIR) / "content/data/transitions";
    int count = 0;
    // One capture spans the whole loop, so an asset that loads but still logs an error fails the
    // test too.
    LogCapture log;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        EXPECT_NE(TransitionAsset::LoadFile(entry.path().string()), nullptr);
        ++count;
    }
    // Without this a folder with no JSON files would pass, as the loop would check nothing.
    EXPECT_GT(count, 0);
    EXPECT_TRUE(log.Errors().empty());
}

struct BadCase {
    const char* text;
    const char* problem;  // part of the one error line
};

TEST(TransitionAssetTest, BadInputGivesNullAndOneLineNamingTheSourceAndTheMember) {
    // The cases go from the outside in: unreadable text, a root that is no object, a missing or
    // unknown type, then bad members. A missing top-level member keeps its default, but a vector
    // that is given must be complete, so {"x": 1} is an error about '_from.y'. Nested members are
    // named by their full path, and an enum number out of range is refused as well.
    const BadCase cases[] = {
        {"{not json", "bad.json"},
        {R"(["Fade"])", "must be a JSON object"},
        {R"({"_duration": 1})", "'type'"},
        {R"({"type": "Spin"})", "not 'Spin'"},
        {R"({"type": "Fade", "_duration": "long"})", "member '_duration'"},
        {R"({"type": "Move", "_from": {"x": 1}})", "member '_from.y'"},
        {R"({"type": "Pop", "_popProperties": {"ScaleCurve": {"keys": 3}}})",
         "member '_popProperties.ScaleCurve.keys'"},
        {R"({"type": "Animator", "parameterType": 7})", "member 'parameterType'"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each case keeps the count of one from including earlier errors.
        LogCapture log;
        EXPECT_EQ(TransitionAsset::LoadText(c.text, "bad.json"), nullptr);
        // Must hold before the first error is indexed below.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("bad.json"), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(c.problem), std::string::npos) << log.Errors()[0];
    }
}

TEST(TransitionAssetTest, AMissingFileIsOneErrorLine) {
    TestDataDir data;
    LogCapture log;
    // A file that cannot be opened is reported like bad content: null and one log line, with no
    // exception.
    EXPECT_EQ(TransitionAsset::LoadFile(data.File("absent.json")), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace menus_test
