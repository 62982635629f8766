/*
 * Copies the authored saveConfig into saveFileConfig before each save or load, because the base
 * class builds its path from saveFileConfig after those hooks.
 */
#include "foundation/ScriptableSaveData.h"

namespace VelmoraTools {

void ScriptableSaveData::ResetData() {
    score = 0.0f;
}

void ScriptableSaveData::OnBeforeSave() {
    saveFileConfig = saveConfig;
}

void ScriptableSaveData::OnBeforeLoad() {
    saveFileConfig = saveConfig;
}

void ScriptableSaveData::SaveInEditor() {
    Save();
}

void ScriptableSaveData::LoadInEditor() {
    Load();
}

void ScriptableSaveData::DeleteFileInEditor() {
    DeleteFile();
}

}  // namespace VelmoraTools
