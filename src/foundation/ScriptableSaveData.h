#pragma once
// A ready-made save asset with a score; its file is the one named by the authored saveConfig.
#include <chrono>

#include "engine/Json.h"
#include "foundation/FileConfiguration.h"
#include "foundation/SaveData.h"

namespace VelmoraTools {

class ScriptableSaveData : public SaveData<ScriptableSaveData> {
public:
    FileConfiguration saveConfig;
    std::chrono::system_clock::time_point lastSaveDate{};  // shown to developers; not saved
    float score = 0.0f;

    void ResetData() override;
    void OnBeforeSave() override;
    void OnBeforeLoad() override;

    // Developer commands.
    void SaveInEditor();
    void LoadInEditor();
    void DeleteFileInEditor();
};

// The file records the configuration it was written with, but a load never takes it
// back: where the next save goes is up to the authored saveConfig alone, never to the
// contents of a file that anyone can edit.
template <class BasicJsonType>
void to_json(BasicJsonType& json, const ScriptableSaveData& value) {
    json = BasicJsonType::object();
    json["saveConfig"] = value.saveConfig;
    json["score"] = value.score;
}

template <class BasicJsonType>
void from_json(const BasicJsonType& json, ScriptableSaveData& value) {
    if (!json.is_object()) ::engine::json_detail::ThrowNotAnObject(json.type_name());
    ::engine::json_detail::ReadMember(json, "score", value.score);
}

}  // namespace VelmoraTools
