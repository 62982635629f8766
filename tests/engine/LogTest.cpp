/*
 * Checks where a log line ends up: with listeners, in the error count and in a log file. Log is
 * used through static calls, so its listeners, console level and open file outlive a single test.
 * Tests that change them therefore remove their listeners, close the file and set the console
 * level back to Info before they end. The error count is not reset, so it is read as a difference.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "TestDataDir.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace {

using engine::Log;
using engine::LogLevel;

struct Received {
    LogLevel level;
    std::string text;
};

TEST(LogTest, ListenerReceivesExactTextAndLevelUntilRemoved) {
    std::vector<Received> received;
    // The lambda holds a reference to the local vector, so it must be removed before the test
    // returns or a later line would write to a dead object.
    const auto token = Log::AddListener([&](LogLevel level, const std::string& text) {
        received.push_back({level, text});
    });

    Log::Info("plain {0} braces stay when no arguments are given");
    Log::Warning("Level {0} of {1}", 3, 7);
    Log::Error("  spaced\ttext  ");
    Log::RemoveListener(token);
    Log::Info("after removal");

    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].level, LogLevel::Info);
    EXPECT_EQ(received[0].text, "plain {0} braces stay when no arguments are given");
    EXPECT_EQ(received[1].level, LogLevel::Warning);
    EXPECT_EQ(received[1].text, "Level 3 of 7");
    EXPECT_EQ(received[2].level, LogLevel::Error);
    EXPECT_EQ(received[2].text, "  spaced\ttext  ");
}

TEST(LogTest, ErrorLinesCountErrorsFromEveryThreadAndNothingElse) {
    // Errors logged by earlier tests are already in the count.
    const uint64_t before = Log::ErrorLines();
    Log::Info("not an error");
    Log::Warning("nor this");
    Log::Error("one");
    std::thread other([] { Log::Error("two {0}", "from elsewhere"); });
    // Joining first makes sure the other thread's error is counted before the total is read.
    other.join();
    EXPECT_EQ(Log::ErrorLines() - before, 2u);
}

TEST(LogTest, ListenersMayChangeTheListWhileBeingCalled) {
    std::vector<std::string> calls;
    Log::ListenerToken second = 0;
    // Zero stands for not added yet. Without that check the first listener would add another one
    // for each line.
    Log::ListenerToken added = 0;
    const auto first = Log::AddListener([&](LogLevel, const std::string& text) {
        calls.push_back("first:" + text);
        Log::RemoveListener(second);
        if (added == 0)
            added = Log::AddListener([&](LogLevel, const std::string& t) { calls.push_back("added:" + t); });
    });
    second = Log::AddListener([&](LogLevel, const std::string& text) { calls.push_back("second:" + text); });

    Log::Info("one");  // the snapshot still calls `second` this time
    Log::Info("two");
    Log::RemoveListener(first);
    Log::RemoveListener(added);

    // During "one" the first listener removes second and adds the new one, but the list being
    // called was fixed beforehand, so second still runs and the new listener waits. For "two" the
    // list is first and added.
    EXPECT_EQ(calls, (std::vector<std::string>{"first:one", "second:one", "first:two", "added:two"}));
}

TEST(LogTest, LogFileIsCreatedWithItsFolderAndAppendedWithTimestamps) {
    TestDataDir dataDir;
    const std::string path = dataDir.File("logs/nested/game.log");
    // Keeps the test's info and warning lines off the console; the file still receives them.
    Log::SetConsoleLevel(LogLevel::Error);
    ASSERT_TRUE(Log::SetLogFile(path));
    Log::Info("first line");
    Log::WriteToFile("header only in the file");
    Log::SetLogFile("");
    Log::Info("not in the file");
    Log::WriteToFile("dropped, no file is open");
    // Opening the same path again must append, since the lines from the first opening are expected
    // before the new one.
    ASSERT_TRUE(Log::SetLogFile(path));
    Log::Warning("second line");
    Log::SetLogFile("");
    Log::SetConsoleLevel(LogLevel::Info);

    const auto text = engine::FileSystem::ReadText(path);
    ASSERT_TRUE(text.has_value());
    // The first pattern spells out the timestamp down to milliseconds; the others accept anything
    // in the brackets.
    const std::regex expected(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] \[info\] first line\n)"
                              R"(\[[^\]]+\] \[info\] header only in the file\n)"
                              R"(\[[^\]]+\] \[warning\] second line\n)");
    // regex_match must cover the whole text, so either line sent while the file was closed would
    // make it fail.
    EXPECT_TRUE(std::regex_match(*text, expected)) << *text;
}

TEST(LogTest, LogFileRotatesAndKeepsThreeFiles) {
    TestDataDir dataDir;
    const std::filesystem::path folder = dataDir.Path();
    Log::SetConsoleLevel(LogLevel::Error);
    // Allows 1000 bytes per file and three files counting the current one. Sixty lines of over 100
    // characters make more than 6000 bytes, so the oldest have to be dropped.
    ASSERT_TRUE(Log::SetLogFile((folder / "game.log").string(), 1000, 3));
    const std::string filler(100, 'x');
    for (int i = 0; i < 60; ++i) Log::Info("line {0} {1}", i, filler);
    Log::Info("last line");
    Log::SetLogFile("");
    Log::SetConsoleLevel(LogLevel::Info);

    EXPECT_TRUE(std::filesystem::exists(folder / "game.1.log"));
    EXPECT_TRUE(std::filesystem::exists(folder / "game.2.log"));
    EXPECT_FALSE(std::filesystem::exists(folder / "game.3.log"));
    for (const char* name : {"game.log", "game.1.log", "game.2.log"})
        EXPECT_LE(std::filesystem::file_size(folder / name), 1000u) << name;
    const auto current = engine::FileSystem::ReadText((folder / "game.log").string());
    ASSERT_TRUE(current.has_value());
    // The newest line is in the unnumbered file; the numbered ones hold older lines.
    EXPECT_NE(current->find("last line"), std::string::npos);
}

TEST(LogTest, LogFileThatCannotBeOpenedIsReportedAndLeavesTheOthers) {
    TestDataDir dataDir;
    std::vector<std::string> errors;
    const auto token = Log::AddListener([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) errors.push_back(text);
    });
    Log::SetConsoleLevel(LogLevel::Error);
    // A folder stands where the file should be.
    EXPECT_FALSE(Log::SetLogFile(dataDir.Path()));
    Log::SetConsoleLevel(LogLevel::Info);
    Log::RemoveListener(token);
    // The failed opening gives a single error, which still reaches listeners.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(dataDir.Path()), std::string::npos);
}

}  // namespace

namespace {
TEST(LogTest, AThrowingListenerIsReportedAndTheOthersStillReceiveTheLine) {
    std::vector<std::string> received;
    // Registered ahead of the working listener, so an exception that ended the round of calls
    // would keep the line from it.
    const auto failing =
        Log::AddListener([](LogLevel, const std::string&) { throw std::runtime_error("console gone"); });
    const auto working =
        Log::AddListener([&](LogLevel, const std::string& text) { received.push_back(text); });
    EXPECT_NO_THROW(Log::Warning("first"));
    EXPECT_NO_THROW(Log::Warning("second"));
    Log::RemoveListener(failing);
    Log::RemoveListener(working);
    // Just the two warnings arrive, so the report about the exception is not sent through the
    // listeners.
    EXPECT_EQ(received, (std::vector<std::string>{"first", "second"}));
}
}  // namespace
