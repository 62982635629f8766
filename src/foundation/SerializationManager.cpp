/*
 * Turns save requests into file writes and file contents back into JSON objects. A save enters
 * through SaveText, which lets ResolvePathConflict prepare the folder and pick the target before
 * the file layer writes; binary saves are first wrapped by EncodeBinary and then take the same
 * path. Going the other way, DecodeBinary checks the envelope's header before it parses the
 * payload. Nothing is remembered between calls, so the files on disk alone decide which numbered
 * name comes next.
 */
#include "foundation/SerializationManager.h"

#include <fmt/format.h>

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace VelmoraTools {

namespace fs = std::filesystem;

namespace {

// The error_code overload does not throw on a file system error; a path that cannot be examined
// counts as absent.
bool Exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// The next name to try after `candidate`: bump a four-digit counter after the last "_",
// or start one at _0001.
std::string NextIncrementCandidate(const std::string& candidate, const std::string& requested) {
    const fs::path requestedPath(requested);
    const size_t underscore = candidate.rfind('_');
    if (underscore != std::string::npos) {
        const std::string digits = candidate.substr(underscore + 1, 4);
        // Exactly four digits count as a counter: "save_0001.json" becomes "save_0002.json", while
        // "save_12.json" yields "12.j" here and falls through to "save_12_0001.json".
        bool numeric = digits.size() == 4;
        for (char c : digits) numeric = numeric && c >= '0' && c <= '9';
        if (numeric) {
            const int counter = std::stoi(digits);
            return candidate.substr(0, underscore + 1) + fmt::format("{0:04d}", counter + 1) +
                   requestedPath.extension().string();
        }
    }
    return (requestedPath.parent_path() /
            (requestedPath.stem().string() + "_0001" + requestedPath.extension().string()))
        .string();
}

// Shifting writes the low byte first whatever the machine's byte order, so 300 in two bytes
// becomes 0x2C, 0x01.
void AppendLittleEndian(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

// The caller must ensure that offset + bytes lies within the string. Going through unsigned char
// keeps bytes of 0x80 and above from sign-extending over the higher bits.
uint64_t ReadLittleEndian(const std::string& in, size_t offset, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(static_cast<unsigned char>(in[offset + i])) << (8 * i);
    return value;
}

}  // namespace

bool SerializationManager::ResolvePathConflict(const std::string& filePath, ExistingFileResolveMode mode,
                                               std::string& target) {
    // A bare file name has an empty parent path and needs no folder.
    const fs::path folder = fs::path(filePath).parent_path();
    if (!folder.empty() && !Exists(folder.string()) &&
        !engine::FileSystem::EnsureDirectory(folder.string())) {
        return false;
    }
    switch (mode) {
        case ExistingFileResolveMode::Replace:
            target = filePath;
            return true;
        case ExistingFileResolveMode::Ignore:
            return false;
        case ExistingFileResolveMode::Increment: {
            target = filePath;
            if (!Exists(target)) return true;
            for (int tried = 0; tried < MAX_INCREMENT_CANDIDATES; ++tried) {
                // Each candidate feeds the next call, so the counter climbs until a free name
                // turns up.
                target = NextIncrementCandidate(target, filePath);
                if (!Exists(target)) return true;
            }
            // Every numbered name is taken: saving anyway would overwrite one of them.
            engine::Log::Info("count OUT, more than 1000 file with same user name");
            return false;
        }
    }
    // Reached only when mode matches none of the cases above.
    return false;
}

bool SerializationManager::SaveText(const std::string& text, const std::string& filePath,
                                    ExistingFileResolveMode mode) {
    std::string target;
    if (!ResolvePathConflict(filePath, mode, target)) {
        engine::Log::Error("[Save] Error, can not solve conflict with file path name " + filePath);
        return false;
    }
    // A failed write is logged by the file layer and keeps the previous file intact.
    return engine::FileSystem::AtomicWriteText(target, text);
}

std::string SerializationManager::EncodeBinary(const engine::OrderedJson& json) {
    const std::vector<uint8_t> payload = engine::OrderedJson::to_cbor(json);
    // The magic has no terminating zero, so its length must be given. A 20-byte payload gives 30
    // bytes: 4 magic, 2 version, 4 length, then the payload.
    std::string bytes(BINARY_MAGIC, sizeof(BINARY_MAGIC));
    AppendLittleEndian(bytes, BINARY_VERSION, 2);
    AppendLittleEndian(bytes, payload.size(), 4);
    bytes.append(reinterpret_cast<const char*>(payload.data()), payload.size());
    return bytes;
}

std::optional<engine::OrderedJson> SerializationManager::DecodeBinary(const std::string& bytes,
                                                                      const std::string& filePath) {
    // The size test comes first: it keeps the comparison and the header reads at offsets 4 and 6
    // in bounds, and the later subtractions from wrapping below zero.
    if (bytes.size() < BINARY_HEADER_SIZE ||
        std::memcmp(bytes.data(), BINARY_MAGIC, sizeof(BINARY_MAGIC)) != 0) {
        LogProblem(filePath, "not a binary save (bad magic number)");
        return std::nullopt;
    }
    const uint64_t version = ReadLittleEndian(bytes, 4, 2);
    if (version != BINARY_VERSION) {
        LogProblem(filePath, fmt::format("binary save format version {0}, this build reads {1}", version,
                                         BINARY_VERSION));
        return std::nullopt;
    }
    const uint64_t length = ReadLittleEndian(bytes, 6, 4);
    // The match must be exact, so extra trailing bytes are refused as well as missing ones: 20
    // announced in a 25-byte file leaves 15 present and fails.
    if (length != bytes.size() - BINARY_HEADER_SIZE) {
        LogProblem(filePath, fmt::format("payload of {0} bytes announced, {1} present (truncated file?)",
                                         length, bytes.size() - BINARY_HEADER_SIZE));
        return std::nullopt;
    }
    engine::OrderedJson json;
    std::string problem;
    const auto* payload = reinterpret_cast<const uint8_t*>(bytes.data()) + BINARY_HEADER_SIZE;
    if (!engine::json_detail::ParseCbor(payload, bytes.size() - BINARY_HEADER_SIZE, json, &problem)) {
        LogProblem(filePath, problem);
        return std::nullopt;
    }
    return json;
}

bool SerializationManager::FileExists(const std::string& filePath) {
    return Exists(filePath);
}

std::optional<std::string> SerializationManager::ReadWholeFile(const std::string& filePath) {
    std::string error;
    std::optional<std::string> text = engine::FileSystem::ReadText(filePath, &error);
    if (!text) LogProblem(filePath, error);
    return text;
}

// Always false, so a loader can log and return in one statement; the specific cause has been
// logged before this by LogProblem.
bool SerializationManager::FailToLoad(const std::string& filePath) {
    engine::Log::Error("[Save] Error, fail to load file at {0}", filePath);
    return false;
}

void SerializationManager::LogProblem(const std::string& filePath, const std::string& problem) {
    engine::Log::Warning("[Save] {0}: {1}", filePath, problem);
}

}  // namespace VelmoraTools
