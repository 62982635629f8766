/*
 * Pins down how a ScaleInfo turns its two curves into a scale and how it is saved and loaded. The
 * file test sends one object through SaveFile and LoadFile, while the text tests feed JSON
 * straight to LoadText together with an asset name. Loading gives a shared pointer on success and
 * null on failure, so the tests assert on the pointer before they read through it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "ambient/ScaleInfo.h"
#include "engine/AnimationCurve.h"

namespace {

using freefall::ScaleInfo;

TEST(ScaleInfoTest, GetScaleTakesEachModesAxesFromItsCurves) {
    struct Case {
        ScaleInfo::EMode mode;
        engine::Vector3 expected;
    };
    // The value 7 matches no named mode and is expected to give a scale of one on every axis. In
    // the Ui case x comes from curve A (2.0), y from curve B (0.5) and z stays at 1.
    for (const Case& c : {Case{ScaleInfo::EMode::Uniform, {2.0f, 2.0f, 2.0f}},
                          Case{ScaleInfo::EMode::SidesAndHeight, {2.0f, 0.5f, 2.0f}},
                          Case{ScaleInfo::EMode::Ui, {2.0f, 0.5f, 1.0f}},
                          Case{static_cast<ScaleInfo::EMode>(7), {1.0f, 1.0f, 1.0f}}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ScaleInfo info;
        info._mode = c.mode;
        // The curves hold different constants, so every expected component shows which curve fed
        // it. As both are flat, the sample time 0.3 has no influence on the result.
        info._curveA = engine::AnimationCurve::Constant(0.0f, 1.0f, 2.0f);
        info._curveB = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.5f);
        EXPECT_EQ(info.GetScale(0.3f), c.expected);
    }
}

TEST(ScaleInfoTest, FileIsNamedAfterItselfAndReadsBack) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "ambient_pulse.json";
    ScaleInfo written;
    written._mode = ScaleInfo::EMode::SidesAndHeight;
    written._curveA = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 2.0f);
    written.Delay = 0.5f;
    written.Duration = 2.0f;
    written.LoopCycle = 3.0f;
    ASSERT_TRUE(ScaleInfo::SaveFile(path.string(), written));

    std::shared_ptr<ScaleInfo> read = ScaleInfo::LoadFile(path.string());
    // The file goes before the first assertion, so a failed check does not leave it in the
    // temporary folder.
    std::filesystem::remove(path);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Name(), "ambient_pulse");
    EXPECT_EQ(read->_mode, ScaleInfo::EMode::SidesAndHeight);
    EXPECT_EQ(read->_curveA, written._curveA);
    EXPECT_EQ(read->_curveB, written._curveB);
    EXPECT_EQ(read->Delay, 0.5f);
    EXPECT_EQ(read->Duration, 2.0f);
    EXPECT_EQ(read->LoopCycle, 3.0f);
}

TEST(ScaleInfoTest, ModeReadsAsNameOrNumberAndLeftOutMembersKeepDefaults) {
    std::shared_ptr<ScaleInfo> byNumber = ScaleInfo::LoadText(R"({"_mode": 2, "Delay": 1})", "ui");
    ASSERT_NE(byNumber, nullptr);
    EXPECT_EQ(byNumber->_mode, ScaleInfo::EMode::Ui);
    EXPECT_EQ(byNumber->Delay, 1.0f);
    // Comparing with a freshly built ScaleInfo keeps this valid if the default duration is
    // changed.
    EXPECT_EQ(byNumber->Duration, ScaleInfo().Duration);
    EXPECT_EQ(byNumber->Name(), "ui");
}

TEST(ScaleInfoTest, BadTextLogsOneLineNamingTheAssetAndGivesNull) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    for (const Case& c :
         {Case{"{not json", "bad"}, Case{R"([1, 2])", "JSON object"},
          Case{R"({"_mode": "Sideways"})", "_mode"}, Case{R"({"Duration": "long"})", "Duration"},
          Case{R"({"_curveA": {"keys": 3}})", "_curveA.keys"}}) {
        SCOPED_TRACE(c.text);
        // A new capture in each round keeps the count of one error from including lines logged by
        // earlier cases.
        LogCapture log;
        EXPECT_EQ(ScaleInfo::LoadText(c.text, "bad"), nullptr);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("bad"), std::string::npos);
        EXPECT_NE(log.Errors()[0].find(c.mentions), std::string::npos) << log.Errors()[0];
    }
}

}  // namespace
