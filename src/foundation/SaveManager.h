#pragma once
// The save-file operations of one saved class T, over SerializationManager's JSON form.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/Log.h"
#include "foundation/ExistingFileResolveMode.h"
#include "foundation/SerializationManager.h"

namespace VelmoraTools {

template <class T>
class SaveManager {
public:
    static bool Save(const T& data, const std::string& filePath, ExistingFileResolveMode mode) {
        return SerializationManager::SaveToJson(data, filePath, mode);
    }

    static bool LoadTo(T& data, const std::string& filePath) {
        return SerializationManager::OverwriteFromJson(data, filePath);
    }

    // A new T read from the file, or null.
    static std::unique_ptr<T> Load(const std::string& filePath) {
        return SerializationManager::LoadFromJson<T>(filePath);
    }

    static void DeleteSaveFile(const std::string& filePath) {
        std::error_code error;
        if (!std::filesystem::exists(filePath, error)) return;
        if (!std::filesystem::remove(filePath, error) || error) {
            engine::Log::Error("[Save] Error deleting the file at " + filePath);
        }
    }
};

}  // namespace VelmoraTools
