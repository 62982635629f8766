#pragma once
// Applies the scene's sky-and-light look when the scene starts.
#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "world/SkyAndLight.h"

namespace engine {
class SpriteRenderer;
}

namespace freefall {

class AmbientManager : public engine::Component {
public:
    // Authored.
    std::shared_ptr<SkyAndLight> _skyAndLight;
    engine::Ref<engine::SpriteRenderer> _fakeFogSpriteRenderer;
    engine::Ref<engine::SpriteRenderer> _backgroundSpriteRenderer;

protected:
    void OnCreate() override;
};

}  // namespace freefall
