#pragma once
// Where the world is heard from; put one on the main camera. Its volume scales
// everything that is heard. With several enabled listeners the first one enabled is used.
#include "engine/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    float Volume() const { return m_volume; }
    void SetVolume(float volume);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_volume = 1.0f;
};

}  // namespace engine
