// The settings database file: whatever bytes lie in settings.db, the store opens it,
// serves the game's keys and takes a write, without crashing.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "FuzzSupport.h"
#include "engine/SettingsStore.h"

namespace {

// One scratch folder per process, emptied after every input and removed at exit.
class ScratchFolder {
public:
    // Uses /dev/shm where it exists and the system's temporary folder otherwise. The process id in
    // the name keeps fuzzers running side by side out of each other's database.
    ScratchFolder() {
        std::error_code ignored;
        const std::filesystem::path base = std::filesystem::exists("/dev/shm", ignored)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        m_path = base / ("freefall-fuzz-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_path, ignored);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // Copying is off because the destructor deletes the folder, so a copy going away would take it
    // from the original.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // Clears whatever is in the folder, not only settings.db, so a file left beside the database
    // cannot influence the next input.
    void Empty() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(m_path, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }

private:
    std::filesystem::path m_path;
};

// Created on the first input and kept until the process exits.
const ScratchFolder& Scratch() {
    static const ScratchFolder folder;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::filesystem::path database = Scratch().Path() / "settings.db";
    {
        // The block closes the stream, which flushes the bytes to disk before the store opens the
        // file.
        std::ofstream out(database, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        // The store lives in its own block so that it is destroyed before the folder is emptied.
        // Results are ignored, since any value is acceptable for a damaged file.
        engine::SettingsStore store(database.string());
        for (const char* key : {"Level", "MoveTutorial", "AimTutorial", "Audio_Mute"}) {
            store.HasKey(key);
            store.GetInt(key, -1);
        }
        store.GetString("AppVersion", "0.0.0");
        store.SetInt("Level", store.GetInt("Level") + 1);
        store.GetInt("Level");
    }
    Scratch().Empty();
    return 0;
}
