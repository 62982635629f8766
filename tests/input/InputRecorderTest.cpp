/*
 * Checks recording and playback of input at two levels. InputTrack runs alone on a bare clock:
 * points go in with their times, and reading returns the one in force now until the end is
 * reached. InputRecorder runs in a full world, where the keys R and P start it, the recording is
 * saved as JSON in a test data folder, and a second world plays it back. Time passes only when a
 * test advances the clock or steps the world, so lengths are counted in frames.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TestDataDir.h"
#include "engine/FileSystem.h"
#include "engine/Json.h"
#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "input/InputManager.h"
#include "input/InputRecorder.h"
#include "input/InputTrack.h"

using engine::Vector2;
using InputUtils::InputManager;
using InputUtils::InputPoint;
using InputUtils::InputRecorder;
using InputUtils::InputTrack;

namespace {

// A world with a manager and a recorder on the same object, linked to each other and ready for
// use. The pointers refer to components inside the world, so they are valid only as long as the
// rig.
struct RecorderRig {
    engine::World world;
    InputManager* manager = nullptr;
    InputRecorder* recorder = nullptr;

    RecorderRig() {
        engine::Screen::Reset();
        auto& object = world.CreateObject("Input");
        manager = &object.AddComponent<InputManager>();
        manager->_useJoystick = true;
        manager->_logs = false;
        recorder = &object.AddComponent<InputRecorder>();
        manager->_inputRecorder = recorder;
        world.StepFixed(2);  // the recorder's start task takes the manager and waits a frame
    }
    engine::InjectedInputSource& Input() { return engine::InputSystem::Of(world).Injected(); }
    // The release is queued after the step and takes effect with the next one, so the caller has
    // to step before pressing the same key again.
    void Key(engine::KeyCode key) {
        Input().PressKey(key);
        world.StepFixed(1);
        Input().ReleaseKey(key);
    }
};

}  // namespace

TEST(InputTrackTest, PointInForceIsTheLatestAtOrBeforeTheTime) {
    engine::Time clock;
    InputTrack track(clock);
    EXPECT_EQ(track.GetInputPoint(1.0f).Time, 0.0f);  // no points: an empty one, no crash
    // Uneven gaps: 1.3 falls between 1.25 and 1.5 and must give the earlier point, although a
    // fixed spacing of 0.5 would suggest 1.0.
    for (float time : {0.0f, 0.5f, 1.0f, 1.25f, 1.5f}) {
        InputPoint point;
        point.Time = time;
        track.GetTrack.InputPoints.push_back(point);
    }
    track.GetTrack.Duration = 1.5f;
    EXPECT_EQ(track.GetInputPoint(0.2f).Time, 0.0f);
    EXPECT_EQ(track.GetInputPoint(1.25f).Time, 1.25f);
    EXPECT_EQ(track.GetInputPoint(1.3f).Time, 1.25f);
    EXPECT_EQ(track.GetInputPoint(9.0f).Time, 1.5f);
}

// Each recorded frame is in force on the matching frame of playback, the last one
// included, whatever the frame rate, the length of the recording and the time on the
// clock when recording and playback start (point times and Duration are stored in float).
TEST(InputTrackTest, PlaybackShowsEveryRecordedFrameUpToTheLast) {
    std::vector<std::string> failures;
    for (const double fps : {60.0, 50.0, 30.0}) {
        const double dt = 1.0 / fps;
        // One clock per rate, so every recording starts at another time; it starts late
        // enough that the clock's magnitude counts.
        engine::Time clock;
        // At 60 fps this is about 167 s, where neighbouring float values are some 0.000015 s
        // apart, so times stored as float no longer match the clock exactly.
        for (int i = 0; i < 10000; ++i) clock.BeginFrame(dt);
        for (int frames = 2; frames <= 200; ++frames) {
            InputTrack track(clock);
            for (int k = 0; k < frames; ++k) {
                InputPoint point;
                // Stores the frame's number counted from 1. Zero is thus left to mean an empty
                // input, which the check after the end uses.
                point.JoystickH = static_cast<float>(k + 1);
                track.RecordInput(point);
                clock.BeginFrame(dt);
            }
            track.StopRecord();
            // One to seven idle frames, so playback starts at a varying distance from the
            // recording.
            for (int i = 0; i < frames % 7 + 1; ++i) clock.BeginFrame(dt);

            int ends = 0;
            track.OnPlayEnd = [&ends] { ++ends; };
            track.Play();
            int firstWrong = -1;
            for (int k = 0; k < frames && firstWrong < 0; ++k) {
                if (track.GetInput().JoystickH != static_cast<float>(k + 1)) firstWrong = k;
                clock.BeginFrame(dt);
            }
            // Must be read before the next GetInput: that call, one frame after the last recorded
            // one, is what notices the end and calls OnPlayEnd.
            const bool stillPlaying = ends == 0;
            const bool emptyAfterTheEnd = track.GetInput().JoystickH == 0.0f;
            const bool endedAfterTheLast = stillPlaying && emptyAfterTheEnd && ends == 1;
            if (firstWrong >= 0 || !endedAfterTheLast) {
                failures.push_back(fmt::format("{0} fps, {1} frames: frame {2} wrong{3}", fps, frames,
                                               firstWrong, endedAfterTheLast ? "" : ", end"));
            }
        }
    }
    EXPECT_TRUE(failures.empty()) << failures.size()
                                  << " recordings replayed wrongly, first: " << failures.front();
}

TEST(InputRecorderTest, RecordSaveLoadReplayRoundTrip) {
    TestDataDir data;
    // Declared outside the block because the replay's length is compared with it later.
    float duration = 0.0f;
    {
        RecorderRig rig;
        LogCapture log;
        rig.Key(engine::KeyCode::R);
        ASSERT_TRUE(rig.recorder->IsRecording());

        // A press, a drag to the right and a release.
        rig.Input().BeginTouch(0, {100, 300});
        rig.world.StepFixed(1);
        // Ten moves of 20 pixels, 200 in all, spread over ten frames.
        for (int i = 1; i <= 10; ++i) {
            rig.Input().MoveTouch(0, {100.0f + 20.0f * static_cast<float>(i), 300});
            rig.world.StepFixed(1);
        }
        rig.Input().EndTouch(0);
        rig.world.StepFixed(1);
        // With the key, press, drag and release frames before it this makes 299 frames; the step
        // of the second key press brings it to 300, or 5 s at 60 per second.
        rig.world.StepFixed(286);  // about 5 s of recording in all

        rig.Key(engine::KeyCode::R);
        EXPECT_FALSE(rig.recorder->IsRecording());
        EXPECT_EQ(log.Lines().front().text, "Recording");
        EXPECT_EQ(log.Lines().back().text, "Stop recording");

        const std::string file = data.Path() + "/InputRecords/Record.ir";
        EXPECT_EQ(rig.recorder->FileDirectory(), file);
        const auto text = engine::FileSystem::ReadText(file);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->find('\n'), std::string::npos);  // compact
        EXPECT_EQ(text->find(": "), std::string::npos);
        // The ordered type keeps the members as they stand in the file, so the comparisons below
        // check their order as well as their names.
        const auto json = engine::OrderedJson::parse(*text);
        std::vector<std::string> top, members;
        for (const auto& item : json.items()) top.push_back(item.key());
        EXPECT_EQ(top, (std::vector<std::string>{"InputPoints", "Duration"}));
        for (const auto& item : json["InputPoints"][0].items()) members.push_back(item.key());
        EXPECT_EQ(members,
                  (std::vector<std::string>{"Time", "JoystickH", "JoystickV", "ControlH", "ControlV",
                                            "TapDown", "Tap", "TapUp", "DoubleTap", "SwipeUp", "SwipeRight",
                                            "SwipeDown", "SwipeLeft", "WorldX", "WorldY", "WorldZ"}));
        const auto& points = json["InputPoints"];
        EXPECT_EQ(points[0]["Time"].get<float>(), 0.0f);
        EXPECT_EQ(points[1]["Time"].get<float>(), 0.0f);  // Record() and the same frame's sample
        duration = json["Duration"].get<float>();
        EXPECT_NEAR(duration, 5.0f, 0.05f);
        // The length is the time of the last point, not a separate measurement.
        EXPECT_EQ(duration, points.back()["Time"].get<float>());
        int recordedDowns = 0;
        for (const auto& point : points) recordedDowns += point["TapDown"].get<bool>() ? 1 : 0;
        // The finger was down for many frames, but TapDown marks just the one in which it landed.
        EXPECT_EQ(recordedDowns, 1);
    }

    // A fresh recorder in a fresh world plays the file back (the first manager is gone).
    RecorderRig replay;
    int downs = 0, ups = 0, rights = 0;
    replay.manager->AddActionOnTapDown([&] { ++downs; });
    replay.manager->AddActionOnTapUp([&] { ++ups; });
    replay.manager->AddActionOnSwipeRight([&] { ++rights; });
    replay.Key(engine::KeyCode::P);
    ASSERT_TRUE(replay.recorder->IsPlaying());
    float longestJoystick = 0.0f;
    int frames = 0;
    // The cap of 600 frames, 10 s, keeps a playback that does not end from hanging the test.
    while (replay.recorder->IsPlaying() && frames < 600) {
        replay.world.StepFixed(1);
        longestJoystick = std::max(longestJoystick, replay.manager->GetJoystick().x);
        ++frames;
    }
    EXPECT_FALSE(replay.recorder->IsPlaying());
    EXPECT_NEAR(frames / 60.0f, duration, 0.1f);  // playback lasts as long as the recording
    // The recorder calls the listeners, and the manager's own step reacts to the replayed press.
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    EXPECT_GE(rights, 1);
    EXPECT_NEAR(longestJoystick, 1.0f, 1e-4f);
    EXPECT_EQ(replay.manager->GetJoystick(), Vector2(0.0f));  // live again after the end
}

TEST(InputRecorderTest, MissingFileIsReportedAndPlaybackEndsAtOnce) {
    TestDataDir data;
    RecorderRig rig;
    LogCapture log;
    rig.recorder->_fileName = "Nothing";
    rig.recorder->Play();
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_EQ(log.Errors().front(), "Unable to find Nothing.ir");
    // A failed load does not stop Play from entering its playing state; with no points to show, it
    // ends by itself within the next two frames.
    EXPECT_TRUE(rig.recorder->IsPlaying());
    rig.world.StepFixed(2);
    EXPECT_FALSE(rig.recorder->IsPlaying());
    EXPECT_TRUE(std::filesystem::is_directory(data.Path() + "/InputRecords"));
}

TEST(InputRecorderTest, RefusesFileNamesThatLeaveTheRecordsFolder) {
    TestDataDir data;
    RecorderRig rig;
    for (const std::string name : {"../escape", "sub/name", "sub\\name", "..", ""}) {
        // A new capture for each name, so the error count below belongs to that name alone.
        LogCapture log;
        rig.recorder->_fileName = name;
        rig.recorder->Record();
        rig.world.StepFixed(3);
        rig.recorder->Stop();
        // Record, three frames and Stop together report one error, not one per call or frame. Load
        // comes after this check and is judged by its return value.
        ASSERT_EQ(log.Errors().size(), 1u) << name;
        EXPECT_NE(log.Errors()[0].find("Refused record file name"), std::string::npos);
        EXPECT_FALSE(rig.recorder->Load()) << name;
    }
    // Looks at the places two of the names would have led to, one folder up and in a subfolder.
    EXPECT_FALSE(std::filesystem::exists(data.Path() + "/escape.ir"));
    EXPECT_FALSE(std::filesystem::exists(data.Path() + "/InputRecords/sub"));
    // The check must still accept ordinary names with letters, digits and an underscore.
    EXPECT_TRUE(InputRecorder::IsPlainFileName("Record_2"));
}
