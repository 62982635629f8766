#pragma once
// A level record whose level is a template copied under the level manager's object.
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "levels/LevelData.h"

namespace engine {
class SceneObject;
}

namespace VelmoraTools {

class TemplateLevel;

class TemplateLevelData : public LevelData {
public:
    TemplateLevel* LevelRef() const { return m_levelRef.Get(); }
    void SetLevelRef(TemplateLevel* levelTemplate);
    // Data assets name their template; the name is looked up among the manager's
    // registered templates when no template is set directly.
    const std::string& LevelTemplateName() const { return m_levelTemplateName; }
    void SetLevelTemplateName(std::string name) { m_levelTemplateName = std::move(name); }

    void Load(ProgressCallback onProgressLoad, Callback onFinishLoad) override;
    void Unload(Callback onFinishUnload) override;

    std::shared_ptr<LevelData> Clone() const override;

protected:
    engine::Ref<TemplateLevel> m_levelRef;
    std::string m_levelTemplateName;

private:
    TemplateLevel* ResolveTemplate(LevelManager& manager) const;
};

}  // namespace VelmoraTools
