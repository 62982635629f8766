#pragma once
#include "engine/audio/AudioBackend.h"

namespace engine {

// No device: nothing is heard. The audio system still keeps every source's state
// and position, so the game behaves the same as with sound.
class NullAudioBackend : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    bool HasDevice() const override { return false; }
    void Play(VoiceId, const std::shared_ptr<AudioClip>&, double, const AudioVoiceParams&) override {}
    void Pause(VoiceId) override {}
    void Resume(VoiceId) override {}
    void Stop(VoiceId) override {}
    void SetParams(VoiceId, const AudioVoiceParams&) override {}
    void Release(VoiceId) override {}
    void EndFrame() override {}
};

}  // namespace engine
