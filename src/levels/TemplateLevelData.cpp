/*
 * Resolves a level template, instantiates it under the level manager's object and ties the copy to
 * this record. The record and the level component point at each other, and the manager is told
 * which record is active, before the finish callback runs. Unloading destroys the copy's scene
 * object.
 */
#include "levels/TemplateLevelData.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "levels/LevelManager.h"
#include "levels/TemplateLevel.h"

namespace VelmoraTools {

void TemplateLevelData::SetLevelRef(TemplateLevel* levelTemplate) {
    m_levelRef = engine::Ref<TemplateLevel>(levelTemplate);
}

// A directly set reference wins over the name. Null covers an empty name, an unregistered one and
// a registered object without the component.
TemplateLevel* TemplateLevelData::ResolveTemplate(LevelManager& manager) const {
    if (TemplateLevel* direct = m_levelRef.Get()) return direct;
    if (m_levelTemplateName.empty()) return nullptr;
    engine::SceneObject* registered = manager.FindLevelTemplate(m_levelTemplateName);
    return registered != nullptr ? registered->GetComponent<TemplateLevel>() : nullptr;
}

// Progress is never reported, and a failed load returns without calling the finish callback. The
// record must be owned by a shared_ptr, because shared_from_this is used below.
void TemplateLevelData::Load(ProgressCallback, Callback onFinishLoad) {
    LevelManager* manager = Manager();
    if (manager == nullptr) {
        engine::Log::Error("[LevelManager] ({0}) : no level manager to hold the template level", m_id);
        return;
    }
    TemplateLevel* levelTemplate = ResolveTemplate(*manager);
    if (levelTemplate == nullptr) {
        engine::Log::Error("[LevelManager] ({0}) : no level template '{1}' with a TemplateLevel", m_id,
                           m_levelTemplateName);
        return;
    }
    engine::SceneObject* copy = manager->GetWorld().Instantiate(levelTemplate->Owner(), &manager->Owner());
    TemplateLevel* level = copy != nullptr ? copy->GetComponent<TemplateLevel>() : nullptr;
    if (level == nullptr) return;  // Instantiate has logged why
    SetLevel(level);
    level->SetLevelData(shared_from_this());
    manager->SetActiveLevelData(shared_from_this());
    if (onFinishLoad) onFinishLoad();
}

void TemplateLevelData::Unload(Callback onFinishUnload) {
    // With no level bound, nothing is destroyed but the callback still runs.
    if (VelmoraTools::Level* level = Level()) {
        level->GetWorld().Destroy(level->Owner());
    }
    if (onFinishUnload) onFinishUnload();
}

std::shared_ptr<LevelData> TemplateLevelData::Clone() const {
    return std::make_shared<TemplateLevelData>(*this);
}

}  // namespace VelmoraTools
