#pragma once
// A data asset that keeps itself in a JSON file described by its FileConfiguration.
// T is the concrete class (class MySave : public SaveData<MySave>); it lists its saved
// members with ENGINE_JSON_RECORD, leaving saveFileConfig out, and may override the
// hooks run around saving and loading.
#include <memory>
#include <string>

#include "engine/Log.h"
#include "foundation/ExistingFileResolveMode.h"
#include "foundation/FileConfiguration.h"
#include "foundation/SaveManager.h"

namespace VelmoraTools {

template <class T>
class SaveData {
public:
    static inline const std::string defaultSaveExtension = "save";
    static inline const std::string defaultSaveSubFolder = "";

    FileConfiguration saveFileConfig;

    virtual ~SaveData() = default;

    virtual void ResetData() {}
    virtual void OnBeforeSave() {}
    virtual void OnAfterSave() {}
    virtual void OnBeforeLoad() {}
    virtual void OnAfterLoad() {}

    static std::unique_ptr<T> Create() { return std::make_unique<T>(); }

    static std::unique_ptr<T> Create(const FileConfiguration& config) {
        auto created = std::make_unique<T>();
        created->saveFileConfig = config;
        return created;
    }

    // "<persistent data>/<saveName>.save". The name comes from game code and players'
    // choices, so one that could reach outside the data folder is refused (null).
    static std::unique_ptr<T> Create(const std::string& saveName) {
        if (!FileConfiguration::IsPlainFileName(saveName)) {
            engine::Log::Error(
                "[Save] Refused the save name '{0}': it must be a plain file name, without a path "
                "separator or '..'",
                saveName);
            return nullptr;
        }
        return Create(FileConfiguration(DirectoryMode::RelativeToPersistentDataPath, defaultSaveSubFolder,
                                        saveName, defaultSaveExtension));
    }

    std::unique_ptr<T> Duplicate() const { return std::make_unique<T>(static_cast<const T&>(*this)); }

    bool Save() {
        OnBeforeSave();
        const bool saved = CheckFolder() && SaveManager<T>::Save(Self(), saveFileConfig.GetFilePath(),
                                                                 ExistingFileResolveMode::Replace);
        OnAfterSave();
        return saved;
    }

    // False when there was nothing readable; the data is then reset to its defaults.
    bool Load() {
        OnBeforeLoad();
        const bool ok = CheckFolder() && SaveManager<T>::LoadTo(Self(), saveFileConfig.GetFilePath());
        if (!ok) ResetData();
        OnAfterLoad();
        return ok;
    }

    void DeleteFile() {
        if (CheckFolder()) SaveManager<T>::DeleteSaveFile(saveFileConfig.GetFilePath());
    }

protected:
    SaveData() = default;
    SaveData(const SaveData&) = default;
    SaveData& operator=(const SaveData&) = default;

private:
    T& Self() { return static_cast<T&>(*this); }

    // A folder meant to lie below the data folder that climbs out of it would let a
    // save replace any file the game can write; refuse it.
    bool CheckFolder() const {
        if (!saveFileConfig.LeavesPersistentDataFolder()) return true;
        engine::Log::Error("[Save] Refused the folder '{0}': it leaves the persistent data folder",
                           saveFileConfig.directory);
        return false;
    }
};

}  // namespace VelmoraTools
