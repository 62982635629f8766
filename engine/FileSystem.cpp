/*
 * Reads and writes whole text files and cleans up after writes that were cut short. Both atomic
 * writers fill and sync a uniquely named temporary beside the target, then give it the target's
 * name in one step, by rename to replace or by link to create, so a reader sees the old file or
 * the complete new one. The folder is synced last to make the new name durable. The process id in
 * a temporary's name lets a later run recognise and delete leftovers of dead writers.
 */
#include "engine/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace {

// Anything written before this moment was written by another (earlier) process.
const std::filesystem::file_time_type PROCESS_START = std::filesystem::file_time_type::clock::now();

// Must agree with the name that TemporaryPathFor builds, or the stale clean-up stops recognising
// leftovers.
constexpr std::string_view TEMPORARY_MARK = ".tmp-";

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

std::string ParentFolder(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Ten digits are enough for the largest 32-bit counter, 4294967295; empty text does not count as a
// number.
bool AllDigits(std::string_view text) {
    return !text.empty() && text.size() <= 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process id when `name` is one of our temporaries ("<file>.tmp-<pid>-<n>").
std::optional<long> TemporaryWriter(const std::string& name) {
    // The last mark counts, so a file whose own name contains the mark still parses. For
    // "save.json.tmp-123-4" the rest is "123-4" and the result 123; a name that starts with the
    // mark has no file part and is refused.
    const size_t mark = name.rfind(TEMPORARY_MARK);
    if (mark == std::string::npos || mark == 0) return std::nullopt;
    const std::string_view rest = std::string_view(name).substr(mark + TEMPORARY_MARK.size());
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !AllDigits(rest.substr(0, dash)) ||
        !AllDigits(rest.substr(dash + 1)))
        return std::nullopt;
    return std::stol(std::string(rest.substr(0, dash)));
}

// Signal 0 delivers nothing and just checks that the process exists. EPERM means it exists but
// belongs to another user. Ids of zero or below are refused first because kill() would take them
// as process groups.
bool ProcessIsRunning(long pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The process id keeps processes apart and the atomic counter keeps threads and repeated writes
// apart. The temporary stays in the target's folder because rename and link cannot cross file
// systems.
std::string TemporaryPathFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return fmt::format("{}.tmp-{}-{}", path, static_cast<long>(::getpid()), counter++);
}

// Writes and syncs a temporary file; returns 0 or the errno that stopped it. The
// temporary is removed on failure.
// Without `permissions` the file gets 0666 less the umask, like any new file.
int WriteTemporary(const std::string& temporaryPath, const std::string& text,
                   std::optional<mode_t> permissions) {
    // O_EXCL refuses a name already in use instead of overwriting it. With explicit permissions
    // the file starts at 0600, and fchmod then sets the exact mode, which open() alone would
    // reduce by the umask.
    const int fd =
        ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions ? 0600 : 0666);
    if (fd < 0) return errno;
    int error = 0;
    if (permissions && ::fchmod(fd, *permissions) != 0) error = errno;
    const char* data = text.data();
    size_t remaining = text.size();
    while (error == 0 && remaining > 0) {
        // A write may take less than asked: if 4 of 10 bytes go out, the next round sends the
        // other 6. An interrupted call is retried, and a result of zero counts as a full disk so
        // that the loop cannot spin forever.
        const ssize_t written = ::write(fd, data, remaining);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
        } else if (written == 0) {
            error = ENOSPC;
        } else {
            data += written;
            remaining -= static_cast<size_t>(written);
        }
    }
    // The data must be on disk before the rename makes it the real file.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // Some file systems report a failed write at close, so its result counts too, but it does not
    // hide an earlier error.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) ::unlink(temporaryPath.c_str());
    return error;
}

// Makes the rename itself durable. Some file systems refuse to sync folders, which
// costs durability but not correctness, so this only warns.
void SyncFolder(const std::string& path) {
    const std::string folder = ParentFolder(path);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // Saved at once, since logging or later calls may change errno.
        const int error = errno;
        Log::Warning("FileSystem: could not sync the folder of '{}': {}", path, ErrnoText(error));
    }
    if (fd >= 0) ::close(fd);
}

}  // namespace

bool FileSystem::AtomicWriteText(const std::string& path, const std::string& text) {
    std::optional<mode_t> permissions;
    struct stat existing {};
    // Keeps the permission bits and drops the file type: 0100644 becomes 0644. When there is no
    // regular file at the path, permissions stay unset and the umask decides.
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        permissions = existing.st_mode & 07777;

    const std::string temporaryPath = TemporaryPathFor(path);
    int error = WriteTemporary(temporaryPath, text, permissions);
    if (error == 0 && ::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temporaryPath.c_str());
    }
    if (error != 0) {
        Log::Error("FileSystem: could not write '{}': {}", path, ErrnoText(error));
        return false;
    }
    // The new content is already in place here, so a failed folder sync does not turn the result
    // into a failure.
    SyncFolder(path);
    return true;
}

FileSystem::CreateResult FileSystem::AtomicCreateText(const std::string& path, const std::string& text,
                                                      unsigned permissions) {
    const std::string temporaryPath = TemporaryPathFor(path);
    int error = WriteTemporary(temporaryPath, text, static_cast<mode_t>(permissions));
    // link() fails when the target exists, so two writers racing cannot replace
    // each other's file; the loser reads the winner's.
    if (error == 0 && ::link(temporaryPath.c_str(), path.c_str()) != 0) error = errno;
    // After a successful link the file has two names, and removing the temporary one leaves the
    // target intact.
    if (error == 0 || error == EEXIST) ::unlink(temporaryPath.c_str());
    if (error == EEXIST) return CreateResult::AlreadyExists;
    if (error != 0) {
        ::unlink(temporaryPath.c_str());
        Log::Error("FileSystem: could not create '{}': {}", path, ErrnoText(error));
        return CreateResult::Failed;
    }
    SyncFolder(path);
    return CreateResult::Created;
}

std::optional<std::string> FileSystem::ReadText(const std::string& path, std::string* error) {
    std::error_code status;
    // Opening a folder as a stream can succeed on Linux and fail at the first read, so folders are
    // turned away beforehand with a clear reason.
    if (std::filesystem::is_directory(path, status)) {
        if (error != nullptr) *error = ErrnoText(EISDIR);
        return std::nullopt;
    }
    // Cleared so that a failed open does not report an error left over from an earlier call.
    errno = 0;
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        if (error != nullptr) *error = ErrnoText(errno != 0 ? errno : ENOENT);
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << stream.rdbuf();
    // Asks the source stream, not `contents`: copying an empty file sets the fail bit on
    // `contents`, yet that is a valid read that returns an empty string.
    if (stream.bad()) {
        if (error != nullptr) *error = "read error";
        return std::nullopt;
    }
    return std::move(contents).str();
}

int FileSystem::RemoveStaleTemporaries(const std::string& folder) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code error;
    fs::recursive_directory_iterator entries(folder, fs::directory_options::skip_permission_denied, error);
    // The error_code form of increment does not throw; an error ends the walk, and the count so
    // far is still returned.
    for (; !error && entries != fs::recursive_directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        std::error_code status;
        // is_regular_file follows links, so links need their own test to be left alone.
        if (!entry.is_regular_file(status) || entry.is_symlink(status)) continue;
        const std::optional<long> writer = TemporaryWriter(entry.path().filename().string());
        if (!writer || *writer == static_cast<long>(::getpid()) || ProcessIsRunning(*writer)) continue;
        const fs::file_time_type written = entry.last_write_time(status);
        // A file whose time cannot be read, or that is as new as this process, is kept even when
        // its writer seems gone.
        if (status || written >= PROCESS_START) continue;
        // False without an error means the file had already disappeared, which needs no warning.
        if (fs::remove(entry.path(), status)) {
            ++removed;
        } else if (status) {
            Log::Warning("FileSystem: could not remove the stale temporary '{}': {}", entry.path().string(),
                         status.message());
        }
    }
    if (removed > 0) Log::Info("FileSystem: removed {} stale temporary file(s) under '{}'", removed, folder);
    return removed;
}

bool FileSystem::EnsureDirectory(const std::string& path) {
    std::error_code error;
    // The return value is not used because it is also false when the folder already exists; the
    // check below decides instead.
    std::filesystem::create_directories(path, error);
    if (error || !std::filesystem::is_directory(path, error)) {
        Log::Error("FileSystem: could not create the folder '{}': {}", path,
                   error ? error.message() : ErrnoText(ENOTDIR));
        return false;
    }
    return true;
}

}  // namespace engine
