#pragma once
// Starts the boot scene's sound on its first frame: the wind loop fades in on the ambient
// channel and the calm music list begins. The level scenes switch lists from then on.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"

namespace freefall {

class AudioController;

class GameMusic : public engine::Component {
public:
    engine::Ref<AudioController> _controller;
    std::shared_ptr<engine::AudioClip> _wind;
    std::string _startList;

protected:
    void OnStart() override;
};

}  // namespace freefall
