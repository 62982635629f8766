/*
 * Composes, splits and checks the path of a save file. A configuration is built from its parts or
 * from a full path; fileDirectory resolves the folder, and GetFilePath joins name and extension to
 * it. CreateIterationFrom probes the disk through GetFilePath, while the folder and name checks
 * look at text alone and leave acting on the answer to their caller.
 */
#include "foundation/FileConfiguration.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/Application.h"

namespace VelmoraTools {

FileConfiguration::FileConfiguration(DirectoryMode mode, std::string folder, std::string name,
                                     std::string extension)
    : directoryMode(mode),
      directory(std::move(folder)),
      fileName(std::move(name)),
      fileExtension(std::move(extension)) {}

FileConfiguration::FileConfiguration(const std::string& fullpath) : directoryMode(DirectoryMode::FullPath) {
    const std::filesystem::path path(fullpath);
    directory = path.parent_path().string();
    fileName = path.stem().string();
    const std::string extension = path.extension().string();
    // path::extension() keeps the leading dot, which GetFilePath adds itself, so it is cut here:
    // "/a/b.save" becomes "/a", "b" and "save".
    fileExtension = extension.empty() ? std::string() : extension.substr(1);
}

std::string FileConfiguration::fileDirectory() const {
    if (directoryMode == DirectoryMode::FullPath) return directory;
    // With an absolute right-hand side, path's operator/ discards the left one;
    // LeavesPersistentDataFolder reports such a folder.
    return (std::filesystem::path(engine::Application::PersistentDataPath()) / directory).string();
}

std::string FileConfiguration::GetFilePath() const {
    // No extension means no dot: ".hidden" must name ".hidden", not ".hidden.".
    const std::string name = fileExtension.empty() ? fileName : fileName + "." + fileExtension;
    return (std::filesystem::path(fileDirectory()) / name).string();
}

bool FileConfiguration::LeavesPersistentDataFolder() const {
    if (directoryMode == DirectoryMode::FullPath) return false;
    if (directory.find('\0') != std::string::npos) return true;
    const std::filesystem::path folder(directory);
    if (folder.has_root_path()) return true;
    // Normalizing cancels each ".." against the folder before it, so only a climb out of the base
    // stays in front: "a/../b" becomes "b", but "a/../../b" becomes "../b".
    const std::filesystem::path normal = folder.lexically_normal();
    return !normal.empty() && *normal.begin() == "..";
}

std::string FileConfiguration::GetFileIterationName(const std::string& fileName, int iteration) {
    if (iteration < 2) return fileName;
    return fmt::format("{0}_{1:04d}", fileName, iteration);
}

FileConfiguration FileConfiguration::CreateIterationFrom(const FileConfiguration& config,
                                                         int iterationIndex) {
    // The folder is resolved once and the result is a FullPath configuration, for which
    // LeavesPersistentDataFolder answers false; put that question to `config` instead.
    const std::string folder = config.fileDirectory();
    auto make = [&](int iteration) {
        return FileConfiguration(DirectoryMode::FullPath, folder,
                                 GetFileIterationName(config.fileName, iteration), config.fileExtension);
    };
    if (iterationIndex != -1) return make(iterationIndex);
    for (int iteration = 0;; ++iteration) {
        FileConfiguration candidate = make(iteration);
        std::error_code error;
        // The error_code overload answers false instead of throwing when the query fails, so that
        // also ends the search.
        if (!std::filesystem::exists(candidate.GetFilePath(), error)) return candidate;
    }
}

bool FileConfiguration::IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace VelmoraTools
