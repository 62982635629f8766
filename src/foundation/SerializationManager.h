#pragma once
// Writes and reads saved objects as files: compact JSON, or our own binary envelope
// (magic "VTSB", a format version, the payload length, then the object as CBOR).
// A saved type describes its saved members with ENGINE_JSON_RECORD. Nothing here
// throws: a refused save, a missing file or a damaged one is logged and reported
// through the result.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Json.h"
#include "engine/Log.h"
#include "foundation/ExistingFileResolveMode.h"

namespace VelmoraTools {

class SerializationManager {
public:
    static constexpr char BINARY_MAGIC[4] = {'V', 'T', 'S', 'B'};
    static constexpr uint16_t BINARY_VERSION = 1;
    static constexpr size_t BINARY_HEADER_SIZE = 4 + 2 + 4;
    static constexpr int MAX_INCREMENT_CANDIDATES = 1000;

    template <class T>
    static bool SaveToJson(const T& data, const std::string& filePath, ExistingFileResolveMode mode) {
        return SaveText(engine::ToJsonText(data, true), filePath, mode);
    }

    template <class T>
    static bool OverwriteFromJson(T& data, const std::string& filePath) {
        if (!FileExists(filePath)) {
            engine::Log::Warning("[Save] Error, can not load from path {0}, file does not exist", filePath);
            return false;
        }
        const std::optional<std::string> text = ReadWholeFile(filePath);
        if (!text || !ReadJson(*text, data, filePath)) return FailToLoad(filePath);
        return true;
    }

    template <class T>
    static std::unique_ptr<T> LoadFromJson(const std::string& filePath) {
        if (!FileExists(filePath)) {
            engine::Log::Warning("[Save] Error, can not load from path {0}", filePath);
            return nullptr;
        }
        auto loaded = std::make_unique<T>();
        const std::optional<std::string> text = ReadWholeFile(filePath);
        if (!text || !ReadJson(*text, *loaded, filePath)) {
            FailToLoad(filePath);
            return nullptr;
        }
        return loaded;
    }

    template <class T>
    static bool SaveToBinary(const T& data, const std::string& filePath, ExistingFileResolveMode mode) {
        return SaveText(EncodeBinary(engine::OrderedJson(data)), filePath, mode);
    }

    template <class T>
    static std::unique_ptr<T> LoadFromBinary(const std::string& filePath) {
        if (!FileExists(filePath)) {
            engine::Log::Error("[Save] Error, can not load from path {0}", filePath);
            return nullptr;
        }
        const std::optional<std::string> bytes = ReadWholeFile(filePath);
        std::optional<engine::OrderedJson> json;
        if (bytes) json = DecodeBinary(*bytes, filePath);
        auto loaded = std::make_unique<T>();
        if (!json || !ReadJson(json->dump(), *loaded, filePath)) {
            FailToLoad(filePath);
            return nullptr;
        }
        return loaded;
    }

    // Creates the file's folder, then decides where a save to `filePath` goes.
    // False when the save must not go ahead (Ignore, or a folder that cannot be made).
    static bool ResolvePathConflict(const std::string& filePath, ExistingFileResolveMode mode,
                                    std::string& target);

    static std::string EncodeBinary(const engine::OrderedJson& json);
    // The object, or nullopt with a warning naming the problem (bad magic, version, length).
    static std::optional<engine::OrderedJson> DecodeBinary(const std::string& bytes,
                                                           const std::string& filePath);

private:
    static bool SaveText(const std::string& text, const std::string& filePath, ExistingFileResolveMode mode);
    static bool FileExists(const std::string& filePath);
    static std::optional<std::string> ReadWholeFile(const std::string& filePath);
    static bool FailToLoad(const std::string& filePath);
    static void LogProblem(const std::string& filePath, const std::string& problem);

    template <class T>
    static bool ReadJson(const std::string& text, T& data, const std::string& filePath) {
        std::string error;
        if (engine::FromJsonText(text, data, &error)) return true;
        LogProblem(filePath, error);
        return false;
    }
};

}  // namespace VelmoraTools
