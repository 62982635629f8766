/*
 * Keeps a record's links to its level component and owning manager as engine references, looked up
 * again on each call.
 */
#include "levels/LevelData.h"

#include "levels/Level.h"
#include "levels/LevelManager.h"

namespace VelmoraTools {

// Run-time links stay with the original: a copy starts unbound.
LevelData::LevelData(const LevelData& other) : std::enable_shared_from_this<LevelData>(), m_id(other.m_id) {}

LevelData::~LevelData() = default;

Level* LevelData::Level() const {
    return m_level.Get();
}

void LevelData::SetLevel(VelmoraTools::Level* level) {
    m_level = engine::Ref<VelmoraTools::Level>(level);
}

LevelManager* LevelData::Manager() const {
    // A record that was never given a manager falls through to the registered instance.
    if (LevelManager* owner = m_manager.Get()) return owner;
    return LevelManager::Instance();
}

void LevelData::SetManager(LevelManager* manager) {
    m_manager = engine::Ref<LevelManager>(manager);
}

}  // namespace VelmoraTools
