#pragma once
// The output side of the audio system. Voices are named by the source's instance
// id; the system decides every state change and the backend only carries it out,
// so play state is the same whether or not a device exists.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoiceParams.h"

namespace engine {

enum class AudioBackendKind { Auto, Null, OpenAl };

class AudioBackend {
public:
    using VoiceId = uint64_t;

    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    virtual bool HasDevice() const = 0;

    virtual void Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip, double offsetSeconds,
                      const AudioVoiceParams& params) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetParams(VoiceId voice, const AudioVoiceParams& params) = 0;
    // The source is gone or disabled: free what the voice holds.
    virtual void Release(VoiceId voice) = 0;
    // After every voice of the frame was updated.
    virtual void EndFrame() = 0;
};

}  // namespace engine
