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

ENGINE_JSON_RECORD(ScriptableSaveData, saveConfig, score)

}  // namespace VelmoraTools
