/*
 * Builds an AudioData from its JSON description and the clips it names. LoadFile reads the text,
 * LoadText parses it and FromJson checks it and fills the object, with a source label passed along
 * for the log. Reading is strict: an unknown member, a wrong type or a clip that can't be made
 * ends the load with null, so a caller gets no half-filled sound. A member left out keeps its
 * default from AudioData. The helpers hand back a problem text, which FromJson logs once with the
 * source.
 */
#include "audio/AudioDataAsset.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/Log.h"

namespace VelmoraTools {

namespace {

// Reads members one by one; the first problem is kept and the rest is skipped.
class MemberReader {
public:
    explicit MemberReader(const engine::OrderedJson& json) : m_json(json) {}

    const std::optional<std::string>& Problem() const { return m_problem; }
    // Later problems are dropped, so the caller can read a run of members and check Problem once
    // at the end.
    void Fail(std::string problem) {
        if (!m_problem) m_problem = std::move(problem);
    }

    // Null means the member is absent, which Bool and Float accept by leaving the target alone; a
    // member written as null is found and then fails the type check.
    const engine::OrderedJson* Find(const char* key) const {
        auto found = m_json.find(key);
        return found == m_json.end() ? nullptr : &*found;
    }

    void Bool(const char* key, bool& target) {
        const engine::OrderedJson* value = Find(key);
        if (value == nullptr || m_problem) return;
        if (!value->is_boolean()) return Fail(fmt::format("member '{0}' must be true or false", key));
        target = value->get<bool>();
    }

    void Float(const char* key, float& target) {
        const engine::OrderedJson* value = Find(key);
        if (value == nullptr || m_problem) return;
        if (!value->is_number()) return Fail(fmt::format("member '{0}' must be a number", key));
        const double number = value->get<double>();
        // The limit is tested on the double, before narrowing: 2000000 is refused, while -1000000
        // still passes. Later code relies on the bound, as when a seed becomes an integer.
        if (!std::isfinite(number) || std::fabs(number) > 1e6) {
            return Fail(fmt::format("member '{0}': {1} is out of range", key, value->dump()));
        }
        target = static_cast<float>(number);
    }

private:
    const engine::OrderedJson& m_json;
    std::optional<std::string> m_problem;
};

// FromJson refuses a member missing from this list, so a newly read member must be added here too.
// The members inside a generated clip aren't checked against it.
constexpr const char* KNOWN_MEMBERS[] = {"multi",   "audioClip",      "shuffleMode", "audioClips",
                                         "channel", "playAtCreation", "loop",        "volumeRatio",
                                         "volume",  "pitch",          "spatialBlend"};

std::optional<AudioData::ShuffleModes> ShuffleModeFromName(const std::string& name) {
    if (name == "Order") return AudioData::ShuffleModes::Order;
    if (name == "Random") return AudioData::ShuffleModes::Random;
    if (name == "RandomWithoutRepetitions") return AudioData::ShuffleModes::RandomWithoutRepetitions;
    return std::nullopt;
}

// A generated clip; `problem` is set when the description does not make one.
AudioData::Clip GenerateClip(const engine::OrderedJson& json, const std::string& clipName,
                             const std::string& where, std::string& problem) {
    MemberReader reader(json);
    const engine::OrderedJson* generator = reader.Find("generator");
    if (generator == nullptr || !generator->is_string()) {
        problem = fmt::format("{0}: member 'generator' must be \"sine\", \"noise\" or \"silence\"", where);
        return nullptr;
    }
    float seconds = 0.5f;
    float frequency = 440.0f;
    float amplitude = 0.5f;
    float seed = 1.0f;
    float fade = 0.005f;
    reader.Float("seconds", seconds);
    reader.Float("frequency", frequency);
    reader.Float("amplitude", amplitude);
    reader.Float("seed", seed);
    reader.Float("fade", fade);
    // One check covers the five reads above. An absent member keeps its default, so a description
    // with only the generator "sine" gives half a second at 440 with amplitude 0.5.
    if (reader.Problem()) {
        problem = fmt::format("{0}: {1}", where, *reader.Problem());
        return nullptr;
    }
    // Ten minutes is far longer than any sound of ours and keeps a typo from filling memory.
    if (!(seconds > 0.0f && seconds <= 600.0f)) {
        problem = fmt::format("{0}: 'seconds' must be above 0 and at most 600", where);
        return nullptr;
    }
    const std::string kind = generator->get<std::string>();
    AudioData::Clip clip;
    if (kind == "sine") {
        clip = engine::AudioClip::Sine(clipName, frequency, seconds, amplitude);
    } else if (kind == "noise") {
        // A negative seed becomes 0, since converting a float such as -3 to an unsigned type is
        // undefined, and a fraction is cut off: 2.7 becomes 2. The reader's limit of 1e6 keeps the
        // value well within 32 bits.
        clip = engine::AudioClip::Noise(clipName, seconds, static_cast<uint32_t>(std::max(seed, 0.0f)),
                                        amplitude);
    } else if (kind == "silence") {
        clip = engine::AudioClip::Silence(clipName, seconds);
    } else {
        problem = fmt::format("{0}: 'generator' must be \"sine\", \"noise\" or \"silence\", not \"{1}\"",
                              where, kind);
        return nullptr;
    }
    if (!clip) {
        problem = fmt::format("{0}: the clip could not be generated", where);
        return nullptr;
    }
    // Zero or a negative value turns the fade off; leaving the member out doesn't, as the default
    // is 0.005.
    if (fade > 0.0f) clip->ApplyFade(fade);
    return clip;
}

// Null comes back in two cases that the caller tells apart by `problem`: left empty for a JSON
// null, which means no clip, and filled for a failure.
AudioData::Clip ReadClip(const engine::OrderedJson& json, const std::string& clipName,
                         const std::string& where, const std::string& clipFolder, std::string& problem) {
    if (json.is_null()) return nullptr;
    if (json.is_object()) return GenerateClip(json, clipName, where, problem);
    if (!json.is_string()) {
        problem = fmt::format("{0} must be null, an ogg file name or a generated clip", where);
        return nullptr;
    }
    const std::string path = (std::filesystem::path(clipFolder) / json.get<std::string>()).string();
    AudioData::Clip clip = engine::AudioClip::LoadOgg(path);
    if (!clip) problem = fmt::format("{0}: the clip '{1}' could not be read", where, path);
    return clip;
}

}  // namespace

std::shared_ptr<AudioData> AudioDataAsset::FromJson(const engine::OrderedJson& json, const std::string& name,
                                                    const std::string& source,
                                                    const std::string& clipFolder) {
    auto fail = [&source](const std::string& problem) -> std::shared_ptr<AudioData> {
        engine::Log::Error("[AudioDataAsset] {0}: {1}", source, problem);
        return nullptr;
    };
    if (!json.is_object()) return fail("the sound must be a JSON object");
    // Checked before anything is read, so a misspelt member is reported rather than silently left
    // at its default.
    for (auto member = json.begin(); member != json.end(); ++member) {
        const bool known = std::any_of(std::begin(KNOWN_MEMBERS), std::end(KNOWN_MEMBERS),
                                       [&member](const char* key) { return member.key() == key; });
        if (!known) return fail(fmt::format("unknown member '{0}'", member.key()));
    }

    auto data = std::make_shared<AudioData>(name);
    MemberReader reader(json);
    reader.Bool("multi", data->multi);
    reader.Bool("playAtCreation", data->playAtCreation);
    reader.Bool("loop", data->loop);
    reader.Float("volumeRatio", data->volumeRatio);
    reader.Float("volume", data->volume);
    reader.Float("pitch", data->pitch);
    reader.Float("spatialBlend", data->spatialBlend);
    if (reader.Problem()) return fail(*reader.Problem());

    if (const engine::OrderedJson* mode = reader.Find("shuffleMode")) {
        std::optional<AudioData::ShuffleModes> parsed =
            mode->is_string() ? ShuffleModeFromName(mode->get<std::string>()) : std::nullopt;
        if (!parsed)
            return fail("member 'shuffleMode' must be \"Order\", \"Random\" or \"RandomWithoutRepetitions\"");
        data->shuffleMode = *parsed;
    }
    if (const engine::OrderedJson* channel = reader.Find("channel")) {
        std::optional<Channels> parsed =
            channel->is_string() ? ChannelFromName(channel->get<std::string>()) : std::nullopt;
        if (!parsed) return fail("member 'channel' must be \"SFX\" or \"Music\"");
        data->channel = *parsed;
    }

    std::string problem;
    if (const engine::OrderedJson* clip = reader.Find("audioClip")) {
        data->audioClip = ReadClip(*clip, name, "member 'audioClip'", clipFolder, problem);
        if (!problem.empty()) return fail(problem);
    }
    if (const engine::OrderedJson* clips = reader.Find("audioClips")) {
        if (!clips->is_array()) return fail("member 'audioClips' must be a list of clips");
        for (size_t index = 0; index < clips->size(); ++index) {
            // Messages count items from 0 while clip names count from 1: the first clip of "Hit"
            // is named "Hit 1" but reported as item 0.
            const std::string where = fmt::format("member 'audioClips' item {0}", index);
            AudioData::Clip clip = ReadClip((*clips)[index], fmt::format("{0} {1}", name, index + 1), where,
                                            clipFolder, problem);
            if (!problem.empty()) return fail(problem);
            // A null is accepted for `audioClip` but not here, since a picker could draw it and
            // NextClip would then return null from a filled list.
            if (!clip) return fail(fmt::format("{0} must be a clip, not null", where));
            data->audioClips.push_back(std::move(clip));
        }
    }
    // The constructor set up the pool while the list was still empty, so it's done again now that
    // the clips are in. A `multi` sound without clips still loads, and its NextClip returns null.
    data->OnEnable();
    return data;
}

std::shared_ptr<AudioData> AudioDataAsset::LoadText(const std::string& text, const std::string& name,
                                                    const std::string& source,
                                                    const std::string& clipFolder) {
    engine::OrderedJson json;
    std::string error;
    if (!engine::json_detail::ParseText(text, json, &error)) {
        engine::Log::Error("[AudioDataAsset] {0}: {1}", source, error);
        return nullptr;
    }
    return FromJson(json, name, source, clipFolder);
}

// The path supplies the rest: "sounds/Big Hit.json" gives the name "Big Hit", hence the ID
// "Big_Hit", and clip files are looked for in "sounds". When no text could be read the result is
// null, with no message logged at this level.
std::shared_ptr<AudioData> AudioDataAsset::LoadFile(const std::string& path) {
    const std::optional<std::string> text = engine::json_detail::ReadFileText(path);
    if (!text) return nullptr;
    const std::filesystem::path file(path);
    return LoadText(*text, file.stem().string(), path, file.parent_path().string());
}

}  // namespace VelmoraTools
