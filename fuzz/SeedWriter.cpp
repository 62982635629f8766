// Writes the seed corpora with the project's own writers: fuzz_seed_writer DIR fills
// DIR/<target>/ (the committed seeds in fuzz/corpus were made this way; `make
// fuzz-seeds` remakes them). Level assets have no writer, so their seeds are the
// documented examples of the loader's format.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "FuzzSupport.h"
#include "app/RunRecordingWriter.h"
#include "engine/FileSystem.h"
#include "engine/SettingsStore.h"
#include "foundation/BuildSetting.h"
#include "foundation/BuildSettingJSON.h"
#include "foundation/ScriptableSaveData.h"
#include "foundation/SerializationManager.h"
#include "foundation/StoreSave.h"
#include "input/TouchManagerSettings.h"
#include "input/Track.h"
#include "menus/TransitionAsset.h"

namespace fs = std::filesystem;
using VelmoraTools::ExistingFileResolveMode;
using VelmoraTools::SerializationManager;

namespace {

fs::path g_root;
// Raised by Check alone; main turns a count above zero into exit code 1.
int g_failures = 0;

// A failure to create the folder is not reported here; it surfaces when a write into the folder
// fails and reaches Check.
std::string Folder(const std::string& target) {
    const fs::path folder = g_root / target;
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder.string();
}

// Counts the failure and returns instead of exiting, so one bad seed does not keep the remaining
// ones from being written.
void Check(bool written, const std::string& what) {
    if (written) return;
    std::fprintf(stderr, "could not write the seed %s\n", what.c_str());
    ++g_failures;
}

void WriteText(const std::string& target, const std::string& name, const std::string& text) {
    Check(engine::FileSystem::AtomicWriteText(Folder(target) + "/" + name, text), target + "/" + name);
}

// The copy keeps the source's file name. An unreadable source counts as one failure and writes
// nothing, because WriteText runs only when there is text.
void CopyFile(const std::string& target, const fs::path& source) {
    const std::optional<std::string> text = engine::FileSystem::ReadText(source.string());
    Check(text.has_value(), source.string());
    if (text) WriteText(target, source.filename().string(), *text);
}

// Gives every field of SampleSave a value other than its default, so together with the
// default-built save each field is seeded in both forms. The name holds non-ASCII characters and
// stars includes a zero.
fuzz::SampleSave FullSave() {
    fuzz::SampleSave save;
    save.coins = 1250;
    save.lives = 2;
    save.playTime = 86400123;
    save.score = 3.25f;
    save.best = 1234.5678;
    save.playerName = "Zoé \xE2\x9C\x88";
    save.stars = {3, 2, 0, 1};
    save.levels = {{"Forest", true, 41.5f}, {"Canyon", false, 0.0f}};
    return save;
}

// Writes the same three records, full, default and score, once as JSON text and once as binary, so
// both corpora start from matching content.
void WriteSaves() {
    VelmoraTools::ScriptableSaveData scoreSave;
    scoreSave.saveConfig = VelmoraTools::FileConfiguration(
        VelmoraTools::DirectoryMode::RelativeToPersistentDataPath, "slots", "score", "save");
    scoreSave.score = 12.5f;
    const auto replace = ExistingFileResolveMode::Replace;
    const std::string json = Folder("save_json");
    Check(SerializationManager::SaveToJson(FullSave(), json + "/sample.save", replace), "sample.save");
    Check(SerializationManager::SaveToJson(fuzz::SampleSave{}, json + "/defaults.save", replace),
          "defaults.save");
    Check(SerializationManager::SaveToJson(scoreSave, json + "/score.save", replace), "score.save");
    const std::string binary = Folder("save_binary");
    Check(SerializationManager::SaveToBinary(FullSave(), binary + "/sample.bin", replace), "sample.bin");
    Check(SerializationManager::SaveToBinary(fuzz::SampleSave{}, binary + "/defaults.bin", replace),
          "defaults.bin");
    Check(SerializationManager::SaveToBinary(scoreSave, binary + "/score.bin", replace), "score.bin");
}

void WriteDatastores() {
    VelmoraTools::StoreSave store;
    // The first {} fills the ElementSave base, which aggregate initialisation takes before count,
    // unlocked and label. The element goes into the store as JSON text, not as a nested record.
    store.SetData("6f1c2a9e-0d4b-4c55-9a61-2b7f3e8d1c40",
                  engine::ToJsonText(fuzz::SampleElementSave{{}, 3, true, "sword"}, true));
    store.SetData("a03e77d2-58c1-4f0e-b3a2-91d64c0e5f17",
                  engine::ToJsonText(fuzz::SampleElementSave{}, true));
    store.SetData("removed-element", "");
    const std::string folder = Folder("datastore");
    Check(SerializationManager::SaveToJson(store, folder + "/store.save", ExistingFileResolveMode::Replace),
          "store.save");
    Check(SerializationManager::SaveToJson(VelmoraTools::StoreSave{}, folder + "/empty.save",
                                           ExistingFileResolveMode::Replace),
          "empty.save");
}

void WriteInputRecords() {
    InputUtils::Track track;
    // Six points at 60 per second. Frame 3, for example, has Time 0.05, JoystickH 0.3, ControlV
    // -0.15 and WorldX 4.5.
    for (int frame = 0; frame < 6; ++frame) {
        InputUtils::InputPoint point;
        point.Time = frame / 60.0f;
        point.JoystickH = 0.1f * frame;
        point.ControlV = -0.05f * frame;
        // One tap across three frames: down on 1, held on 1 to 3, up on 3, so its first and last
        // frames carry two flags each.
        point.TapDown = frame == 1;
        point.Tap = frame >= 1 && frame <= 3;
        point.TapUp = frame == 3;
        point.SwipeLeft = frame == 5;
        point.WorldX = 1.5f * frame;
        track.InputPoints.push_back(point);
    }
    // Duration is the last point's time, 5 / 60 or about 0.083 seconds, not six frames' worth.
    // back() needs a non-empty list, which the loop guarantees.
    track.Duration = track.InputPoints.back().Time;
    // The recorder writes compact JSON of its track.
    WriteText("input_record", "Record.ir", engine::ToJsonText(track, true));
    WriteText("input_record", "Empty.ir", engine::ToJsonText(InputUtils::Track{}, true));
}

// Drives the writer in the order Open, Events with rising frame numbers, Jump, Finish. Open and
// Finish are checked separately under one name, so a file that fails both adds two to the count.
void WriteRunRecordings() {
    const std::string folder = Folder("run_recording");
    freefall::RunRecordingHeader header;
    header.seed = 9;
    header.level = 11;
    header.levels = 2;
    header.attempts = 1;
    header.skill = 0.5f;
    freefall::RunRecordingWriter run;
    Check(run.Open(folder + "/two_levels.txt", header), "run_recording/two_levels.txt");
    using Kind = engine::InputEvent::Kind;
    run.Events(89, {engine::InputEvent::Touch(Kind::TouchBegin, 0, {270.0f, 480.0f})});
    run.Events(90, {engine::InputEvent::Touch(Kind::TouchEnd, 0, {270.0f, 480.0f})});
    // One frame can carry events of different kinds. 479.99994f sits just below 480, so rounding
    // the coordinate to a few digits would turn it into another value.
    run.Events(235, {engine::InputEvent::Touch(Kind::TouchBegin, 0, {270.0f, 479.99994f}),
                     engine::InputEvent::Key(Kind::KeyDown, engine::KeyCode::Escape)});
    run.Events(236, {engine::InputEvent::Touch(Kind::TouchMove, 0, {284.16666f, 479.99994f}),
                     engine::InputEvent::Mouse(Kind::MouseButtonDown, 0, {1.5f, 2.0f})});
    run.Jump(700, 12);
    Check(run.Finish(1200,
                     {"      1     11  lost      11.8      0     100    2/9",
                      "      -     11  skipped after 1 attempt without a win"},
                     0x83f9f47aa8dcef6aull),
          "run_recording/two_levels.txt");
    freefall::RunRecordingWriter empty;
    Check(empty.Open(folder + "/empty_run.txt", freefall::RunRecordingHeader{}),
          "run_recording/empty_run.txt");
    Check(empty.Finish(0, {}, 0), "run_recording/empty_run.txt");
}

void WriteLevelAssets() {
    WriteText("level_asset", "scene_record.json",
              R"({"type": "SceneLevelData", "m_id": "Forest", "m_sceneIndex": 2})");
    WriteText("level_asset", "template_record.json",
              R"({"type": "TemplateLevelData", "m_id": "Bonus", "m_levelRef": "BonusLevel"})");
    // Adjacent raw literals join into one line of JSON. m_levelsData mixes names that are keys of
    // records, Forest and Canyon, with a record written inline, Bonus.
    WriteText(
        "level_asset", "loop.json",
        R"({"type": "LevelSequenceByLoop", "records": {"Forest": {"type": "SceneLevelData", "m_sceneIndex": 2},)"
        R"( "Canyon": {"type": "SceneLevelData", "m_sceneIndex": 3}}, "m_levelsData": ["Forest", "Canyon",)"
        R"( {"type": "TemplateLevelData", "m_id": "Bonus", "m_levelRef": "BonusLevel"}], "m_resetIndex": 1})");
    WriteText(
        "level_asset", "hub.json",
        R"({"type": "LevelSequenceByLoopAndHub", "records": {"Hub": {"type": "SceneLevelData", "m_sceneIndex": 1},)"
        R"( "Forest": {"type": "SceneLevelData", "m_sceneIndex": 2}}, "m_levelsData": ["Forest"],)"
        R"( "m_hubData": "Hub", "m_resetIndex": 0})");
    // Two entries in m_loops, with m_levelMin 0 and 3; the first has two steps, listing A and B,
    // then B alone.
    WriteText(
        "level_asset", "step.json",
        R"({"type": "LevelSequenceByLoopAndStep", "records": {"A": {"type": "SceneLevelData", "m_sceneIndex": 2},)"
        R"( "B": {"type": "SceneLevelData", "m_sceneIndex": 3}}, "m_defaultlevel": "A", "m_seed": 42,)"
        R"( "m_loops": [{"m_levelMin": 0, "m_steps": [{"m_levels": ["A", "B"]}, {"m_levels": ["B"]}]},)"
        R"( {"m_levelMin": 3, "m_steps": [{"m_levels": ["A"]}]}]})");
}

void WriteTransitions(const fs::path& sourceDir) {
    const std::string folder = Folder("transition_asset");
    for (const char* type : {"Fade", "Move", "MoveAndFade", "Pop", "Scale", "Wait", "Animator"}) {
        const auto transition = VelmoraTools::Menus::TransitionAsset::Create(type);
        // The null test comes first, so a type that Create does not supply is counted as a failure
        // without being dereferenced.
        Check(transition && VelmoraTools::Menus::TransitionAsset::SaveFile(
                                folder + "/" + std::string(type) + ".json", *transition),
              type);
    }
    std::error_code ignored;
    // With the error code passed in, a folder that cannot be opened gives an empty loop, leaving
    // the seven generated files and adding no failure.
    for (const auto& entry : fs::directory_iterator(sourceDir / "content/data/transitions", ignored))
        CopyFile("transition_asset", entry.path());
}

void WriteSettingsAssets(const fs::path& sourceDir) {
    CopyFile("settings_asset", sourceDir / "content/data/TouchManagerSettings.json");
    CopyFile("settings_asset", sourceDir / "content/data/BuildSetting.json");
    const std::string folder = Folder("settings_asset");
    Check(engine::SaveJsonFile(folder + "/touch_defaults.json",
                               VelmoraTools::TouchInput::TouchManagerSettings{}),
          "touch_defaults.json");
    Check(engine::SaveJsonFile(folder + "/build_setting_names.json", VelmoraTools::BuildSettingJSON{}),
          "build_setting_names.json");
}

void WriteSettingsDatabases() {
    const std::string folder = Folder("settings_db");
    // Databases are built here and copied out, so anything else the store may put beside its file
    // stays out of the corpus folder.
    const fs::path scratch = g_root / ".settings-scratch";
    std::error_code ignored;
    fs::create_directories(scratch, ignored);
    const auto make = [&](const std::string& name, bool withValues) {
        const std::string path = (scratch / "settings.db").string();
        {
            // The inner scope destroys the store before CopyFile reads the path, so the file is
            // read only once the store has let go of it.
            engine::SettingsStore store(path);
            if (withValues) {
                store.SetInt("Level", 7);
                store.SetInt("MoveTutorial", 1);
                store.SetInt("Audio_Mute", 0);
                store.SetString("AppVersion", "0.1.0");
            } else {
                // Writes a key and removes it again, so the store has been written to but ends
                // without Level.
                store.SetInt("Level", 0);
                store.DeleteKey("Level");
            }
        }
        CopyFile("settings_db", path);
        std::error_code renamed;
        // CopyFile named the copy settings.db after its source, so it is renamed before the next
        // make call writes that same name.
        fs::rename(fs::path(folder) / "settings.db", fs::path(folder) / name, renamed);
        Check(!renamed, name);
        // Emptied between calls, so the second database does not start with the values of the
        // first.
        fs::remove_all(scratch, ignored);
        fs::create_directories(scratch, ignored);
    };
    make("progress.db", true);
    make("empty.db", false);
    fs::remove_all(scratch, ignored);
}

}  // namespace

// Exit code 2 means wrong arguments, 1 at least one counted failure, 0 none. g_root must be set
// before the writers run, since their paths are built from it.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR SOURCE_DIR\n", argv[0]);
        return 2;
    }
    g_root = argv[1];
    const fs::path sourceDir = argv[2];
    WriteSaves();
    WriteDatastores();
    WriteInputRecords();
    WriteRunRecordings();
    WriteLevelAssets();
    WriteTransitions(sourceDir);
    WriteSettingsAssets(sourceDir);
    WriteSettingsDatabases();
    return g_failures == 0 ? 0 : 1;
}
