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
        if (!text || !ReadJsonText(*text, data, filePath)) return FailToLoad(filePath);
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
        if (!text || !ReadJsonText(*text, *loaded, filePath)) {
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
        auto loaded = std::make_unique<T>();
        if (!bytes || !ReadBinary(*bytes, *loaded, filePath)) {
            FailToLoad(filePath);
            return nullptr;
        }
        return loaded;
    }

    // The readers behind the loads above, for text or bytes already in memory: false
    // (with a warning naming `source` and the problem) leaves `data` unchanged.
    template <class T>
    static bool ReadJsonText(const std::string& text, T& data, const std::string& source) {
        std::string error;
        if (engine::FromJsonText(text, data, &error)) return true;
        LogProblem(source, error);
        return false;
    }

    template <class T>
    static bool ReadBinary(const std::string& bytes, T& data, const std::string& source) {
        const std::optional<engine::OrderedJson> json = DecodeBinary(bytes, source);
        if (!json) return false;
        std::string error;
        if (engine::FromJson(*json, data, &error)) return true;
        LogProblem(source, error);
        return false;
    }

    // Creates the file's folder, then decides where a save to `filePath` goes.
    // False when the save must not go ahead (Ignore, Increment with every numbered name
    // taken, or a folder that cannot be made).
    static bool ResolvePathConflict(const std::string& filePath, ExistingFileResolveMode mode,
                                    std::string& target);

    static std::string EncodeBinary(const engine::OrderedJson& json);
    // The object, or nullopt with a warning naming the problem (bad magic, version, length,
    // a damaged or too deeply nested payload, a string that is not UTF-8).
    static std::optional<engine::OrderedJson> DecodeBinary(const std::string& bytes,
                                                           const std::string& filePath);

private:
    static bool SaveText(const std::string& text, const std::string& filePath, ExistingFileResolveMode mode);
    static bool FileExists(const std::string& filePath);
    static std::optional<std::string> ReadWholeFile(const std::string& filePath);
    static bool FailToLoad(const std::string& filePath);
    static void LogProblem(const std::string& filePath, const std::string& problem);
};

}  // namespace VelmoraTools
