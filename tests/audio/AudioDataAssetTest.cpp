/*
 * Loads sound assets and the audio manager's setup from JSON and checks the values read, the
 * defaults for members left out and the error logged when a load is refused. Assets come either
 * from text or from files in a temporary folder, and a setup finds its sounds by name in the
 * folder it lies in, so those must be written before it is loaded. A refused load gives back
 * nothing at all, and its message has to name both the file and the problem. The last test loads
 * the real setup from the source tree and compares it with the sound identifiers used in code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "audio/AudioDataAsset.h"
#include "audio/AudioIds.h"
#include "audio/AudioManagerSettings.h"

namespace audio_test {
namespace {

using VelmoraTools::AudioData;
using VelmoraTools::AudioDataAsset;
using VelmoraTools::AudioManagerSettings;
using VelmoraTools::Channels;

// The build supplies this path, so the tests find their data whatever directory they run from.
const std::filesystem::path SOURCE_TREE(FREEFALL_SOURCE_DIR);

// A temporary folder for asset files, removed afterwards.
class AssetFolder {
public:
    // mkdtemp replaces the X characters in place and creates the folder, so it needs a writable
    // string. On failure the path stays empty.
    AssetFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "freefall-sounds-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    // The error code overload does not throw on a file system error, which a destructor must not
    // let out. An empty path means no folder was made, so nothing is removed.
    ~AssetFolder() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned. An existing file of that name is overwritten.
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = (m_path / name).string();
        std::ofstream(path) << text;
        return path;
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

TEST(AudioDataAssetTest, ReadsEveryMemberAndNamesTheAssetAfterItsFile) {
    AssetFolder folder;
    const std::string path = folder.Write("Big Boom.json", R"({
        "multi": true,
        "audioClip": null,
        "shuffleMode": "RandomWithoutRepetitions",
        "audioClips": [{"generator": "sine", "frequency": 880, "seconds": 0.25},
                       {"generator": "noise", "seconds": 0.5, "seed": 3, "amplitude": 0.2},
                       {"generator": "silence", "seconds": 0.1}],
        "channel": "Music",
        "playAtCreation": true,
        "loop": true,
        "volumeRatio": 0.8,
        "volume": 0.5,
        "pitch": 1.25,
        "spatialBlend": 1
    })");
    const auto data = AudioDataAsset::LoadFile(path);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Name(), "Big Boom");
    // The name keeps the space of the file name, while the identifier has an underscore in its
    // place.
    EXPECT_EQ(data->ID(), "Big_Boom");
    EXPECT_TRUE(data->multi);
    EXPECT_EQ(data->audioClip, nullptr);
    EXPECT_EQ(data->shuffleMode, AudioData::ShuffleModes::RandomWithoutRepetitions);
    ASSERT_EQ(data->audioClips.size(), 3u);
    EXPECT_NEAR(data->audioClips[0]->Length(), 0.25, 1e-3);
    EXPECT_NEAR(data->audioClips[1]->Length(), 0.5, 1e-3);
    EXPECT_EQ(data->channel, Channels::Music);
    EXPECT_TRUE(data->playAtCreation);
    EXPECT_TRUE(data->loop);
    EXPECT_FLOAT_EQ(data->volumeRatio, 0.8f);
    EXPECT_FLOAT_EQ(data->volume, 0.5f);
    EXPECT_FLOAT_EQ(data->pitch, 1.25f);
    EXPECT_FLOAT_EQ(data->spatialBlend, 1.0f);
    EXPECT_NE(data->NextClip(), nullptr);  // picking is ready to go
}

TEST(AudioDataAssetTest, MembersLeftOutKeepTheDefaultsOfANewAsset) {
    // The arguments are the JSON text, the asset's name, the file to name in messages and the
    // folder where clip files are looked for.
    const auto data = AudioDataAsset::LoadText("{}", "Quiet", "Quiet.json", ".");
    ASSERT_NE(data, nullptr);
    const AudioData fresh;
    // Compared with a new object instead of a literal, so this check follows the type's own
    // default.
    EXPECT_EQ(data->multi, fresh.multi);
    EXPECT_EQ(data->audioClip, nullptr);
    EXPECT_EQ(data->shuffleMode, AudioData::ShuffleModes::Order);
    EXPECT_EQ(data->channel, Channels::SFX);
    EXPECT_FALSE(data->loop);
    EXPECT_FLOAT_EQ(data->volumeRatio, 1.0f);
    EXPECT_FLOAT_EQ(data->volume, 1.0f);
    EXPECT_FLOAT_EQ(data->pitch, 1.0f);
    EXPECT_FLOAT_EQ(data->spatialBlend, 0.0f);
}

// The clip is given by file name alone and resolved against the folder passed in, not against the
// working directory.
TEST(AudioDataAssetTest, OggClipsAreReadBesideTheAsset) {
    const std::string folder = (SOURCE_TREE / "tests/data").string();
    const auto data = AudioDataAsset::LoadText(R"({"audioClip": "tone-440hz-quarter-second.ogg"})", "Tone",
                                               "Tone.json", folder);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->audioClip, nullptr);
    EXPECT_NEAR(data->audioClip->Length(), 0.25, 0.01);
}

TEST(AudioDataAssetTest, ABrokenFileIsRefusedWithOneLineNamingTheFileAndTheProblem) {
    // The problem is a fragment of the expected message, so the wording around it may change
    // without breaking the test.
    struct Case {
        std::string text;
        std::string problem;
    };
    // Covers broken syntax, a wrong top-level type, wrong member types, unknown names and values
    // out of range. For example, 1e300 is a valid JSON number but too large for a float, and 1e5
    // seconds is above the limit of 600. Clips inside a list must also be reported with their item
    // number.
    const std::vector<Case> cases = {
        {R"({"volume": 0.5,)", "parse error"},
        {R"([1, 2])", "the sound must be a JSON object"},
        {R"({"volume": "loud"})", "member 'volume' must be a number"},
        {R"({"volume": 1e300})", "member 'volume': 1e+300 is out of range"},
        {R"({"loop": 1})", "member 'loop' must be true or false"},
        {R"({"channel": "Voice"})", "member 'channel' must be \"SFX\" or \"Music\""},
        {R"({"shuffleMode": 2})", "member 'shuffleMode' must be"},
        {R"({"volumen": 0.5})", "unknown member 'volumen'"},
        {R"({"audioClips": {"generator": "sine"}})", "member 'audioClips' must be a list of clips"},
        {R"({"audioClips": [null]})", "member 'audioClips' item 0 must be a clip, not null"},
        {R"({"audioClip": 12})", "member 'audioClip' must be null, an ogg file name or a generated clip"},
        {R"({"audioClip": {"generator": "square"}})",
         "'generator' must be \"sine\", \"noise\" or \"silence\", not \"square\""},
        {R"({"audioClip": {"generator": "sine", "seconds": -1}})", "'seconds' must be above 0"},
        {R"({"audioClips": [{"generator": "sine", "seconds": 1e5}]})",
         "member 'audioClips' item 0: 'seconds' must be above 0 and at most 600"},
        {R"({"audioClip": "missing.ogg"})", "the clip"},
    };
    for (const Case& each : cases) {
        LogCapture log;
        // The folder does not exist, so the case with the missing ogg file cannot find one by
        // chance.
        EXPECT_EQ(AudioDataAsset::LoadText(each.text, "Broken", "sounds/Broken.json", "/nonexistent"),
                  nullptr)
            << each.text;
        const std::vector<std::string> errors = log.Errors();
        ASSERT_FALSE(errors.empty()) << each.text;
        // Only the last line is examined, which leaves room for an earlier one from a deeper step
        // such as reading the clip.
        const std::string& last = errors.back();
        EXPECT_NE(last.find("sounds/Broken.json"), std::string::npos) << last;
        EXPECT_NE(last.find(each.problem), std::string::npos) << each.text << " -> " << last;
    }
}

TEST(AudioDataAssetTest, AMissingFileIsNamed) {
    LogCapture log;
    EXPECT_EQ(AudioDataAsset::LoadFile("/nonexistent/Nothing.json"), nullptr);
    // A file that cannot be opened gives exactly one error.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("/nonexistent/Nothing.json"), std::string::npos);
}

TEST(AudioManagerSettingsTest, ReadsEntriesAndSharesAnAssetNamedTwice) {
    AssetFolder folder;
    // Both sounds are written beside the setup, which refers to them without folder or extension.
    folder.Write("Laser.json", R"({"audioClip": {"generator": "sine", "seconds": 0.1}})");
    folder.Write("Theme.json", R"({"audioClip": {"generator": "sine", "seconds": 1}, "channel": "Music"})");
    const std::string path = folder.Write("AudioManager.json", R"({
        "globalVolume": 0.7,
        "channelsData": [
            {"name": "SFX", "maxAudioSources": 4, "canOverride": true, "audioDataList": ["Laser"]},
            {"name": "Music", "maxAudioSources": 1, "audioDataList": ["Theme", "Laser"]}
        ]})");
    const auto settings = AudioManagerSettings::LoadFile(path);
    ASSERT_TRUE(settings.has_value());
    EXPECT_FLOAT_EQ(settings->globalVolume, 0.7f);
    ASSERT_EQ(settings->channelsData.size(), 2u);
    const auto& sfx = settings->channelsData[0];
    EXPECT_EQ(sfx.name, "SFX");
    EXPECT_EQ(sfx.maxAudioSources, 4);
    EXPECT_TRUE(sfx.canOverride);
    ASSERT_EQ(sfx.audioDataList.size(), 1u);
    EXPECT_EQ(sfx.audioDataList[0]->ID(), "Laser");
    const auto& music = settings->channelsData[1];
    // Left out in the file, so it takes the default of false.
    EXPECT_FALSE(music.canOverride);
    ASSERT_EQ(music.audioDataList.size(), 2u);
    EXPECT_EQ(music.audioDataList[0]->channel, Channels::Music);
    // Compares pointers: Laser is loaded once and both entries hold the same object. Its own
    // channel is SFX, so being listed under Music does not make the load fail.
    EXPECT_EQ(music.audioDataList[1], sfx.audioDataList[0]);
}

TEST(AudioManagerSettingsTest, ABrokenSetupIsRefusedWholeNamingTheProblem) {
    AssetFolder folder;
    // One good sound and one broken one, so a case can fail because of a listed sound while the
    // setup's own JSON is valid.
    folder.Write("Laser.json", R"({"audioClip": {"generator": "sine", "seconds": 0.1}})");
    folder.Write("Bad.json", R"({"volume": "loud"})");
    struct Case {
        std::string text;
        std::string problem;
    };
    // 2.5 has a fraction and 1e12 does not fit an int, and both get the same message. An empty
    // entry is accepted, so the case with the sound Bad must blame item 1. The name with a parent
    // folder is refused for its form, even though a Laser file exists.
    const std::vector<Case> cases = {
        {R"({"channelsData": [)", "parse error"},
        {R"({"globalVolume": "max"})", "member 'globalVolume' must be a number"},
        {R"({"channelsData": {}})", "member 'channelsData' must be a list"},
        {R"({"channelsData": [{"name": 3}]})", "channelsData item 0: 'name' must be a string"},
        {R"({"channelsData": [{"maxAudioSources": 2.5}]})", "'maxAudioSources' must be a whole number"},
        {R"({"channelsData": [{"maxAudioSources": 1e12}]})", "'maxAudioSources' must be a whole number"},
        {R"({"channelsData": [{"audioDataList": ["Laser", "Gone"]}]})",
         "the sound 'Gone' could not be loaded"},
        {R"({"channelsData": [{}, {"audioDataList": ["Bad"]}]})", "channelsData item 1: the sound 'Bad'"},
        {R"({"channelsData": [{"audioDataList": ["../Laser"]}]})", "not an asset name"},
        {R"({"channelsData": [{"pool": 3}]})", "unknown member 'pool'"},
    };
    for (const Case& each : cases) {
        LogCapture log;
        // Every case overwrites the same file, while the sounds beside it stay.
        const std::string path = folder.Write("AudioManager.json", each.text);
        EXPECT_FALSE(AudioManagerSettings::LoadFile(path).has_value()) << each.text;
        const std::vector<std::string> errors = log.Errors();
        ASSERT_FALSE(errors.empty()) << each.text;
        EXPECT_NE(errors.back().find(path), std::string::npos) << errors.back();
        EXPECT_NE(errors.back().find(each.problem), std::string::npos)
            << each.text << " -> " << errors.back();
    }
}

TEST(AudioManagerSettingsTest, TheShippedSetupLoadsAndCoversEverySoundIdentifier) {
    // Starts capturing before the load, so an error logged on the way is noticed even if a setup
    // is still returned.
    LogCapture log;
    const auto settings =
        AudioManagerSettings::LoadFile((SOURCE_TREE / "content/data/sounds/AudioManager.json").string());
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(log.Errors().empty());
    std::vector<std::string> ids;
    for (const auto& entry : settings->channelsData) {
        // Must hold before the loop below, which reads the first sound of the list.
        ASSERT_FALSE(entry.audioDataList.empty()) << entry.name;
        for (const auto& data : entry.audioDataList) {
            ids.push_back(data->ID());
            // Each entry's sounds must share one channel, a rule the loader does not enforce
            // itself.
            EXPECT_EQ(data->channel, entry.audioDataList[0]->channel) << data->ID();
        }
    }
    using VelmoraTools::AudioIdName;
    // Checks one direction only: every identifier listed here needs a sound, while the setup may
    // hold further sounds.
    for (std::string_view id :
         {AudioIdName(VelmoraTools::SFX::Laser), AudioIdName(VelmoraTools::SFX::PowerUp),
          AudioIdName(VelmoraTools::Music::Music_1), AudioIdName(VelmoraTools::Music::Music_2)}) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), std::string(id)), ids.end()) << id;
    }
}

}  // namespace
}  // namespace audio_test
