#pragma once
// The hidden component on which scene levels run their load and unload checks, so the
// checks outlive the record that started them. Created on first use.
#include "foundation/Singleton.h"

namespace VelmoraTools {

class SceneLevelTaskRunner : public Core::DesignPatterns::Singleton<SceneLevelTaskRunner> {
public:
    static constexpr Core::DesignPatterns::SingletonAttribute SINGLETON_ATTRIBUTE{
        Core::DesignPatterns::SurviveSceneChangeMode::Disable,
        Core::DesignPatterns::MultipleInstanceMode::Replace, Core::DesignPatterns::AutoCreateMode::Enable,
        Core::DesignPatterns::DestroyMode::WholeObject};
};

}  // namespace VelmoraTools
