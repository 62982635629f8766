#pragma once
// Keeps the world's audio sources and listener and drives the output backend.
// At the start of each frame every playing source moves on by the frame's real
// (unscaled) seconds times its pitch; after the late-frame hooks the backend is
// brought in line with the sources and the listener.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"
#include "engine/WorldSystem.h"
#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioListener;
class AudioSource;

class AudioSystem : public WorldSystem {
public:
    static constexpr SystemOrder ORDER = SystemOrder::Audio;
    // Auto: OpenAL for a windowed world when a device opens, else the null backend.
    explicit AudioSystem(AudioBackendKind kind = AudioBackendKind::Null);
    // The world's audio system, added on first use with the Auto backend.
    static AudioSystem& Of(World& world);

    AudioBackend& Backend() { return *m_backend; }
    bool HasDevice() const { return m_backend->HasDevice(); }

    // The first enabled listener, or null (sources are then heard from the origin).
    AudioListener* ActiveListener() const;
    size_t SourceCount() const { return m_sources.size(); }

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Register(AudioListener& listener);
    void Unregister(AudioListener& listener);

    void OnFrameBegin(World& world) override;
    void OnLateFrame(World& world) override;

private:
    enum class VoiceState { Stopped, Playing, Paused };
    struct Voice {
        Ref<AudioSource> source;
        VoiceState state = VoiceState::Stopped;
        uint64_t generation = 0;
    };

    static std::unique_ptr<AudioBackend> MakeBackend(AudioBackendKind kind);

    std::unique_ptr<AudioBackend> m_backend;
    std::unordered_map<uint64_t, Voice> m_voices;  // by source instance id
    std::vector<Ref<AudioSource>> m_sources;       // in registration order
    std::vector<Ref<AudioListener>> m_listeners;
};

}  // namespace engine
