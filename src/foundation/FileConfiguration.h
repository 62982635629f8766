#pragma once
// Where one save file lives: a folder (absolute, or below the persistent data folder),
// a file name and an extension.
#include <string>

#include "engine/Json.h"
#include "foundation/DirectoryMode.h"

namespace VelmoraTools {

struct FileConfiguration {
    DirectoryMode directoryMode = DirectoryMode::RelativeToPersistentDataPath;
    std::string directory;
    std::string fileName = "mySave";
    std::string fileExtension = "save";

    FileConfiguration() = default;
    FileConfiguration(DirectoryMode mode, std::string folder, std::string name, std::string extension);
    // A FullPath configuration naming exactly that file.
    explicit FileConfiguration(const std::string& fullpath);

    std::string fileDirectory() const;
    // `fileName` + "." + `fileExtension` in `fileDirectory`; without the dot when the
    // extension is empty.
    std::string GetFilePath() const;
    // True for a folder below the persistent data folder that climbs out of it
    // (absolute, or with more ".." than folders). Saves refuse such a configuration.
    bool LeavesPersistentDataFolder() const;

    // `fileName` for iterations 0 and 1, else `fileName` + "_0002" style suffix.
    static std::string GetFileIterationName(const std::string& fileName, int iteration);
    // The same folder and extension with the iteration's name; index -1 picks the first
    // iteration whose file does not exist yet.
    static FileConfiguration CreateIterationFrom(const FileConfiguration& config, int iterationIndex);

    // A save name becomes a file name below the persistent data folder; one that could
    // point elsewhere (a path separator, "." or "..", empty) is refused.
    static bool IsPlainFileName(const std::string& name);

    bool operator==(const FileConfiguration&) const = default;
};

ENGINE_JSON_RECORD(FileConfiguration, directoryMode, directory, fileName, fileExtension)

}  // namespace VelmoraTools
