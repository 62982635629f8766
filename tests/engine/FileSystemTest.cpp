/*
 * Exercises atomic writes, exclusive creation and the cleanup of leftover temporaries against real
 * files in a fresh data folder. Writes are judged from outside, by the file's content, its mode
 * and the complete folder listing, so a stray temporary fails a test. Failures are provoked with a
 * file-size limit, a folder in the target's place and a folder without write permission. The
 * cleanup test builds a set of files with chosen names, process ids and times, and checks which of
 * them survive.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "TestDataDir.h"
#include "engine/FileSystem.h"

namespace {

using engine::FileSystem;

// Lists every entry, temporaries included. The names are sorted because directory iteration has no
// defined order.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileSystemTest, AtomicWriteReplacesContentAndKeepsPermissions) {
    TestDataDir dataDir;
    const std::string path = dataDir.File("progress.json");
    ASSERT_TRUE(FileSystem::AtomicWriteText(path, "old"));
    ::chmod(path.c_str(), 0640);
    // Replacing a file by renaming a new one over it would bring the new file's mode along, so the
    // write has to carry over the 0640 set just above.
    ASSERT_TRUE(FileSystem::AtomicWriteText(path, "new and longer"));

    EXPECT_EQ(FileSystem::ReadText(path).value_or("<missing>"), "new and longer");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(FolderEntries(dataDir.Path()),
              std::vector<std::string>{"progress.json"});  // no temporaries left
}

// Simulates a full disk with a file-size limit, which binds root too.
TEST(FileSystemTest, FailedWriteLeavesOldFileAndNoTemporary) {
    TestDataDir dataDir;
    const std::string path = dataDir.File("save.json");
    ASSERT_TRUE(FileSystem::AtomicWriteText(path, "precious"));

    LogCapture log;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call fails with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previousLimit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    rlimit small = previousLimit;
    // Only the soft limit is lowered, so an unprivileged process can raise it again. The text of
    // 65536 bytes breaks off after at most 4096, which is a write failing part way.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = FileSystem::AtomicWriteText(path, std::string(64 * 1024, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &previousLimit);
    std::signal(SIGXFSZ, previousHandler);

    // Checked only after the limit and the signal handler are back, so a failing expectation does
    // not leave the process restricted.
    EXPECT_FALSE(written);
    EXPECT_EQ(FileSystem::ReadText(path).value_or("<missing>"), "precious");
    EXPECT_EQ(FolderEntries(dataDir.Path()), std::vector<std::string>{"save.json"});
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(path), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("File too large"), std::string::npos);
}

TEST(FileSystemTest, UnwritableTargetsFailCleanly) {
    TestDataDir dataDir;
    // A folder where the file should be: the rename fails and the folder survives.
    const std::string blocked = dataDir.File("blocked.json");
    std::filesystem::create_directory(blocked);
    {
        LogCapture log;
        EXPECT_FALSE(FileSystem::AtomicWriteText(blocked, "text"));
        EXPECT_TRUE(std::filesystem::is_directory(blocked));
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    // A folder without write permission (root ignores modes, so only checked otherwise).
    if (::geteuid() != 0) {
        const std::string folder = dataDir.File("locked");
        std::filesystem::create_directory(folder);
        ASSERT_TRUE(FileSystem::AtomicWriteText(folder + "/file.txt", "old"));
        ::chmod(folder.c_str(), 0500);
        LogCapture log;
        // The old file itself is still writable, and only the folder refuses new entries. The
        // failure therefore shows that AtomicWriteText does not fall back to overwriting the file
        // in place.
        EXPECT_FALSE(FileSystem::AtomicWriteText(folder + "/file.txt", "new"));
        ::chmod(folder.c_str(), 0700);
        EXPECT_EQ(FileSystem::ReadText(folder + "/file.txt").value_or(""), "old");
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    std::string error;
    EXPECT_FALSE(FileSystem::ReadText(dataDir.File("missing.txt"), &error).has_value());
    EXPECT_EQ(error, "No such file or directory");
}

TEST(FileSystemTest, AtomicCreateNeverReplacesAndSetsExactPermissions) {
    TestDataDir dataDir;
    const std::string path = dataDir.File("secret");
    const mode_t previousMask = ::umask(0);  // a permissive umask must not widen the mode
    EXPECT_EQ(FileSystem::AtomicCreateText(path, "first", 0600), FileSystem::CreateResult::Created);
    ::umask(previousMask);
    // The second call must report the existing file and leave both its content and the folder
    // untouched.
    EXPECT_EQ(FileSystem::AtomicCreateText(path, "second", 0600), FileSystem::CreateResult::AlreadyExists);

    EXPECT_EQ(FileSystem::ReadText(path).value_or(""), "first");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(FolderEntries(dataDir.Path()), std::vector<std::string>{"secret"});
}

// A process id that no process holds any more.
pid_t FinishedProcessId() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and buffered output the child inherited, which would otherwise
    // run or appear twice.
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child has been waited for by now; until then it would be a zombie that still holds its
    // id.
    return child;
}

TEST(FileSystemTest, StaleTemporariesOfKilledWritesAreRemovedAndNothingElse) {
    TestDataDir dataDir;
    namespace fs = std::filesystem;
    const std::string dead = std::to_string(FinishedProcessId());
    const std::string own = std::to_string(::getpid());
    // The parent serves as a process that is not this one and is still running.
    const std::string live = std::to_string(::getppid());
    // An hour to either side puts the times clearly before and after this process's start, as long
    // as the test program itself has run for less than an hour.
    const auto before = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const auto later = fs::file_time_type::clock::now() + std::chrono::hours(1);
    // A file goes only if its name has the form name.tmp-id-number, its writer no longer runs and
    // it is older than this process. The last three rows each break the name: no number, a letter
    // in its place, and nothing before .tmp-.
    const struct {
        std::string name;
        fs::file_time_type written;
        bool removed;
    } files[] = {
        {"progress.save.tmp-" + dead + "-0", before, true},
        {"InputRecords/Record.ir.tmp-" + dead + "-12", before, true},
        {"progress.save.tmp-" + dead + "-1", later, false},   // newer than this process
        {"progress.save.tmp-" + own + "-2", before, false},   // this process is writing it
        {"progress.save.tmp-" + live + "-3", before, false},  // its writer still runs
        {"progress.save", before, false},
        {"settings.db-wal", before, false},
        {"notes.tmp-" + dead, before, false},
        {"notes.tmp-" + dead + "-x", before, false},
        {".tmp-" + dead + "-0", before, false},
    };
    fs::create_directories(dataDir.File("InputRecords"));
    for (const auto& file : files) {
        // The temporary stream closes at the end of this statement, so the write is finished
        // before the next line sets the time; a later flush would overwrite it.
        std::ofstream(dataDir.File(file.name)) << "partial";
        fs::last_write_time(dataDir.File(file.name), file.written);
    }
    fs::create_directories(dataDir.File("folder.tmp-" + dead + "-4"));

    // Two are the first two rows; the second lies in a subfolder, so the search has to descend.
    EXPECT_EQ(FileSystem::RemoveStaleTemporaries(dataDir.Path()), 2);
    for (const auto& file : files) EXPECT_EQ(fs::exists(dataDir.File(file.name)), !file.removed) << file.name;
    EXPECT_TRUE(fs::is_directory(dataDir.File("folder.tmp-" + dead + "-4")));
    EXPECT_EQ(FileSystem::RemoveStaleTemporaries(dataDir.File("missing")), 0);
}

}  // namespace
