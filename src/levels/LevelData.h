#pragma once
// A level record: an authored data asset that knows how to bring one level into the
// world and take it out again. Authored records are shared and never loaded
// themselves; the level manager loads a Clone, and only the clone gets run-time state.
#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"

namespace VelmoraTools {

class Level;
class LevelManager;

class LevelData : public std::enable_shared_from_this<LevelData> {
public:
    using Callback = std::function<void()>;
    using ProgressCallback = std::function<void(float)>;

    LevelData() = default;
    LevelData(const LevelData& other);
    LevelData& operator=(const LevelData&) = delete;
    virtual ~LevelData();

    const std::string& Id() const { return m_id; }
    void SetId(std::string id) { m_id = std::move(id); }

    // The level component found or created by the last load of this record.
    VelmoraTools::Level* Level() const;
    void SetLevel(VelmoraTools::Level* level);

    // The manager that made this copy; falls back to the registered manager.
    LevelManager* Manager() const;
    void SetManager(LevelManager* manager);

    virtual void Load(ProgressCallback onProgressLoad, Callback onFinishLoad) = 0;
    virtual void Unload(Callback onFinishUnload) = 0;

    void LoadLevel(ProgressCallback onProgressLoad, Callback onFinishLoad) {
        Load(std::move(onProgressLoad), std::move(onFinishLoad));
    }
    void UnloadLevel(Callback onFinishUnload) { Unload(std::move(onFinishUnload)); }

    // An independent copy of the authored values, without run-time state.
    virtual std::shared_ptr<LevelData> Clone() const = 0;

protected:
    std::string m_id;

private:
    engine::Ref<VelmoraTools::Level> m_level;
    engine::Ref<LevelManager> m_manager;
};

}  // namespace VelmoraTools
