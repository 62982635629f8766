/*
 * Parses the sound manager's JSON setup into a global volume and channel entries whose sounds are
 * already loaded. LoadFile reads the text and takes the asset folder from its path; LoadText then
 * checks the values and fetches the named sounds through AudioDataAsset. Results gather in a local
 * object, so a failure part way drops everything read so far and the caller gets nullopt.
 */
#include "audio/AudioManagerSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <utility>

#include "audio/AudioDataAsset.h"
#include "engine/Log.h"

namespace VelmoraTools {

namespace {

// Lets a caller log the problem and leave with an empty result in one return statement.
std::optional<AudioManagerSettings> Fail(const std::string& source, const std::string& problem) {
    engine::Log::Error("[AudioManagerSettings] {0}: {1}", source, problem);
    return std::nullopt;
}

// An asset name is a file name in the folder, not a path into other folders.
bool IsPlainName(const std::string& name) {
    // Only the exact names "." and ".." are refused for their dots, so a name such as "Laser v1.2"
    // passes.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

}  // namespace

std::optional<AudioManagerSettings> AudioManagerSettings::LoadText(const std::string& text,
                                                                   const std::string& source,
                                                                   const std::string& assetFolder) {
    engine::OrderedJson json;
    std::string error;
    if (!engine::json_detail::ParseText(text, json, &error)) return Fail(source, error);
    if (!json.is_object()) return Fail(source, "the settings must be a JSON object");

    AudioManagerSettings settings;
    if (auto volume = json.find("globalVolume"); volume != json.end()) {
        if (!volume->is_number() || !std::isfinite(volume->get<double>())) {
            return Fail(source, "member 'globalVolume' must be a number");
        }
        // Clamped as a double before narrowing, so 1e300 becomes 1 and never has to fit into a
        // float.
        settings.globalVolume = static_cast<float>(std::clamp(volume->get<double>(), 0.0, 1.0));
    }
    auto entries = json.find("channelsData");
    // A setup without entries is valid: it returns the volume read above and an empty list.
    if (entries == json.end()) return settings;
    if (!entries->is_array()) return Fail(source, "member 'channelsData' must be a list of channel entries");

    // One asset object per file, shared when two entries name the same sound.
    std::map<std::string, std::shared_ptr<AudioData>> loaded;
    for (size_t index = 0; index < entries->size(); ++index) {
        const engine::OrderedJson& entry = (*entries)[index];
        const std::string where = fmt::format("channelsData item {0}", index);
        if (!entry.is_object()) return Fail(source, fmt::format("{0} must be an object", where));
        ChannelData channel;
        // Walking the members, rather than looking up known keys, is what lets an unknown one
        // reach the final else and be refused. Members left out keep the defaults of ChannelData.
        for (auto member = entry.begin(); member != entry.end(); ++member) {
            const std::string& key = member.key();
            const engine::OrderedJson& value = member.value();
            if (key == "name") {
                if (!value.is_string())
                    return Fail(source, fmt::format("{0}: 'name' must be a string", where));
                channel.name = value.get<std::string>();
            } else if (key == "maxAudioSources") {
                // A value written as 8.0 is refused because it parses as floating point. Zero and
                // negative numbers pass here and are raised to 1 when AudioManager::BuildPools
                // clamps the count.
                if (!value.is_number_integer() || !std::in_range<int>(value.get<int64_t>())) {
                    return Fail(source, fmt::format("{0}: 'maxAudioSources' must be a whole number", where));
                }
                channel.maxAudioSources = value.get<int>();
            } else if (key == "canOverride") {
                if (!value.is_boolean())
                    return Fail(source, fmt::format("{0}: 'canOverride' must be true or false", where));
                channel.canOverride = value.get<bool>();
            } else if (key == "audioDataList") {
                if (!value.is_array())
                    return Fail(source, fmt::format("{0}: 'audioDataList' must be a list of names", where));
                for (const engine::OrderedJson& item : value) {
                    if (!item.is_string() || !IsPlainName(item.get<std::string>())) {
                        return Fail(source, fmt::format("{0}: 'audioDataList' holds {1}, not an asset name",
                                                        where, item.dump()));
                    }
                    const std::string name = item.get<std::string>();
                    // The lookup creates a null slot at the first mention of a name, and assigning
                    // through the reference fills it for later mentions. If items 0 and 1 both
                    // list "Laser", the file is read once and both hold the same object.
                    // AudioManager::FindPlayer compares addresses, so this sharing lets a sound be
                    // matched whichever entry its pointer came from.
                    std::shared_ptr<AudioData>& data = loaded[name];
                    if (!data) {
                        const std::string path =
                            (std::filesystem::path(assetFolder) / (name + ".json")).string();
                        data = AudioDataAsset::LoadFile(path);
                        if (!data)
                            return Fail(source,
                                        fmt::format("{0}: the sound '{1}' could not be loaded", where, name));
                    }
                    channel.audioDataList.push_back(data);
                }
            } else {
                return Fail(source, fmt::format("{0}: unknown member '{1}'", where, key));
            }
        }
        settings.channelsData.push_back(std::move(channel));
    }
    return settings;
}

std::optional<AudioManagerSettings> AudioManagerSettings::LoadFile(const std::string& path) {
    const std::optional<std::string> text = engine::json_detail::ReadFileText(path);
    if (!text) return std::nullopt;
    // For "cfg/audio.json" the folder is "cfg", so the sound "Laser" is read from
    // "cfg/Laser.json". A bare file name gives an empty folder, and assets are then looked for
    // relative to the working directory.
    return LoadText(*text, path, std::filesystem::path(path).parent_path().string());
}

}  // namespace VelmoraTools
