#pragma once
// Voices on OpenAL Soft. One device and context are shared by every world of the
// process; each world's backend owns its sources and caches one buffer per clip.
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenAlAudioBackend : public AudioBackend {
public:
    // Null (with one information line) when no device opens.
    static std::unique_ptr<OpenAlAudioBackend> Create();
    // While on (the default), opening the device keeps OpenAL's and ALSA's own
    // complaints about a missing sound card off the console.
    static void SetQuietProbe(bool quiet);
    ~OpenAlAudioBackend() override;

    const char* Name() const override { return "OpenAL"; }
    bool HasDevice() const override { return true; }

    void Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip, double offsetSeconds,
              const AudioVoiceParams& params) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetParams(VoiceId voice, const AudioVoiceParams& params) override;
    void Release(VoiceId voice) override;
    void EndFrame() override;

    size_t BufferCount() const { return m_buffers.size(); }

private:
    struct Device;
    struct Voice {
        unsigned int source = 0;  // 0 while the voice has no device source
        int priority = 128;
    };
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        unsigned int buffer = 0;
    };

    explicit OpenAlAudioBackend(std::shared_ptr<Device> device) : m_device(std::move(device)) {}
    unsigned int BufferFor(const std::shared_ptr<AudioClip>& clip);
    // A source for `voice`, taken from a less important voice when the device has none left.
    unsigned int AcquireSource(VoiceId voice, int priority);
    void Apply(unsigned int source, const AudioVoiceParams& params);

    std::shared_ptr<Device> m_device;
    std::unordered_map<VoiceId, Voice> m_voices;
    std::unordered_map<const AudioClip*, Buffer> m_buffers;
    bool m_warnedNoSources = false;
};

}  // namespace engine
