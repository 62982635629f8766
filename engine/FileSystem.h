#pragma once
// File helpers with the durability the game's saves need: a write either lands
// completely or leaves the previous file as it was.
#include <optional>
#include <string>

namespace engine {

class FileSystem {
public:
    enum class CreateResult { Created, AlreadyExists, Failed };

    // Writes to a temporary file in the same folder, syncs it, then renames it over
    // `path`. On failure logs one error line, keeps the old file and returns false.
    // A replaced file keeps its permissions; a new one gets 0644 (less the umask).
    static bool AtomicWriteText(const std::string& path, const std::string& text);

    // Like AtomicWriteText, but never replaces an existing file, and gives the new
    // file exactly `permissions` (for secrets: 0600). AlreadyExists is not logged.
    static CreateResult AtomicCreateText(const std::string& path, const std::string& text,
                                         unsigned permissions);

    // The whole file, or nullopt when it cannot be read (the reason goes to `error`).
    static std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr);

    // Creates the folder and its parents; logs and returns false on failure.
    static bool EnsureDirectory(const std::string& path);

    // A write killed half-way leaves its temporary ("<file>.tmp-<pid>-<n>") behind.
    // Removes those under `folder` and its subfolders that are older than this process
    // and whose writing process is gone; any other file is left alone. Meant to run once
    // at start-up on the persistent data folder. Returns how many were removed.
    static int RemoveStaleTemporaries(const std::string& folder);
};

}  // namespace engine
