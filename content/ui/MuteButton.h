#pragma once
// The start screen's sound button: a tap mutes or unmutes all audio (the stored flag
// follows), and its icon shows the current state, whichever way it was changed.
#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace freefall {

class MuteButton : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _icon;
    std::shared_ptr<const engine::Sprite> _soundOn;
    std::shared_ptr<const engine::Sprite> _soundOff;

    void Toggle();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void ShowState(bool muted);

    engine::Event<>::Token _clickToken = engine::Event<>::INVALID_TOKEN;
    int _shown = -1;  // -1 until the first look, then 0 or 1
};

}  // namespace freefall
