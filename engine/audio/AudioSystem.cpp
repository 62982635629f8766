/*
 * Drives an output backend from the state held in the sources. OnFrameBegin moves the positions
 * on; OnLateFrame then compares each source with a Voice record of what the backend was last told
 * and makes the calls that close the gap. Sources and listeners enter and leave through Register
 * and Unregister, and the voice records are keyed by the source's instance id.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlAudioBackend.h"

namespace engine {

AudioSystem::AudioSystem(AudioBackendKind kind) : m_backend(MakeBackend(kind)) {}

std::unique_ptr<AudioBackend> AudioSystem::MakeBackend(AudioBackendKind kind) {
    if (kind == AudioBackendKind::OpenAl) {
        // When no OpenAL backend can be made, control falls through to the null one, so there is a
        // backend to call either way.
        if (auto backend = OpenAlAudioBackend::Create()) return backend;
    }
    return std::make_unique<NullAudioBackend>();
}

AudioSystem& AudioSystem::Of(World& world) {
    if (auto* system = world.GetSystem<AudioSystem>()) return *system;
    const bool wantsDevice = !world.Options().headless;
    return world.AddSystem<AudioSystem>(wantsDevice ? AudioBackendKind::OpenAl : AudioBackendKind::Null);
}

AudioListener* AudioSystem::ActiveListener() const {
    for (const Ref<AudioListener>& listener : m_listeners) {
        // Registration order decides; a listener that is gone or not active is passed over for the
        // next one.
        if (listener && listener->IsActiveAndEnabled()) return listener.Get();
    }
    return nullptr;
}

void AudioSystem::Register(AudioSource& source) {
    // A source listed twice would be advanced twice per frame and its position would run at double
    // speed.
    for (const Ref<AudioSource>& known : m_sources) {
        if (known.Get() == &source) return;
    }
    m_sources.emplace_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    // Entries whose source no longer exists are swept out along the way.
    std::erase_if(m_sources, [&](const Ref<AudioSource>& known) { return !known || known.Get() == &source; });
    // A record exists only once OnLateFrame has seen the source, so one that leaves before that
    // causes no Release.
    if (m_voices.erase(source.InstanceId()) != 0) m_backend->Release(source.InstanceId());
}

void AudioSystem::Register(AudioListener& listener) {
    for (const Ref<AudioListener>& known : m_listeners) {
        if (known.Get() == &listener) return;
    }
    m_listeners.emplace_back(&listener);
}

void AudioSystem::Unregister(AudioListener& listener) {
    std::erase_if(m_listeners,
                  [&](const Ref<AudioListener>& known) { return !known || known.Get() == &listener; });
}

void AudioSystem::OnFrameBegin(World& world) {
    const double elapsed = world.GetTime().RealDeltaTime();
    for (const Ref<AudioSource>& source : m_sources) {
        if (source) source->Advance(elapsed);
    }
}

void AudioSystem::OnLateFrame(World&) {
    Vector3 listenerPosition{0.0f};
    Quaternion listenerRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float listenerVolume = 1.0f;
    if (AudioListener* listener = ActiveListener()) {
        listenerPosition = listener->GetTransform().Position();
        listenerRotation = listener->GetTransform().Rotation();
        listenerVolume = listener->Volume();
    }
    // The inverse turns world offsets into the listener's own axes; without a listener it is the
    // identity and offsets stay in world axes.
    const Quaternion toListener = glm::inverse(listenerRotation);

    for (const Ref<AudioSource>& ref : m_sources) {
        if (!ref) continue;
        AudioSource& source = *ref;
        const uint64_t id = source.InstanceId();
        // A source seen for the first time gets a fresh record here, stopped and with generation
        // 0.
        Voice& voice = m_voices[id];
        voice.source = ref;

        AudioVoiceParams params;
        params.gain = source.Mute() ? 0.0f : source.Volume() * listenerVolume;
        params.pitch = source.Pitch();
        params.loop = source.Loop();
        const Vector3 offset = toListener * (source.GetTransform().Position() - listenerPosition);
        // Blend 0 puts the source right at the listener, and at 0.5 a source 10 m away is placed
        // at 5 m.
        params.listenerSpacePosition = offset * source.SpatialBlend();
        params.minDistance = source.MinDistance();
        params.maxDistance = source.MaxDistance();
        params.priority = source.Priority();

        // Several Play or SetTime calls within one frame show up as a single restart, since only
        // the latest generation is compared.
        const bool restarted = voice.generation != source.m_playGeneration;
        voice.generation = source.m_playGeneration;
        switch (source.m_state) {
            case AudioSource::State::Playing:
                // The stopped case is needed besides the generation: a source played and paused
                // within one frame has its generation recorded but no voice started, so a later
                // UnPause must still begin playback here.
                if (voice.state == VoiceState::Stopped || restarted) {
                    m_backend->Play(id, source.Clip(), source.Time(), params);
                } else {
                    if (voice.state == VoiceState::Paused) m_backend->Resume(id);
                    // Sent every frame to a running voice, so movement, volume and pitch changes
                    // reach the backend without a restart.
                    m_backend->SetParams(id, params);
                }
                voice.state = VoiceState::Playing;
                break;
            case AudioSource::State::Paused:
                if (voice.state == VoiceState::Playing) m_backend->Pause(id);
                // Started and paused within one frame: nothing to hold yet.
                if (voice.state != VoiceState::Stopped) voice.state = VoiceState::Paused;
                // The position jumped while paused. Playing from the new time and pausing at once
                // moves the held voice there without letting it run on.
                if (restarted && voice.state == VoiceState::Paused) {
                    m_backend->Play(id, source.Clip(), source.Time(), params);
                    m_backend->Pause(id);
                }
                break;
            case AudioSource::State::Stopped:
                // Sent only on the change to stopped; the record itself stays until the source
                // unregisters.
                if (voice.state != VoiceState::Stopped) m_backend->Stop(id);
                voice.state = VoiceState::Stopped;
                break;
        }
    }
    m_backend->EndFrame();
}

}  // namespace engine
