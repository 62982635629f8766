/*
 * Plays voices through OpenAL sources, with clip samples converted once to 16-bit buffers and
 * reused. Create opens the device or joins the one already open, and the backends share it through
 * a weak slot, so it closes when the last of them goes. Play finds a source for the voice, then a
 * buffer for the clip, and starts them together. The other calls look the voice up and leave the
 * device alone when it has no source. A voice may lose its source to a more important one and
 * stays silent until a later Play gets it another.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace engine {

// Owns the device and its context; a null member means that step of opening failed, so a
// half-opened Device cleans up too. The order matters: the context is made non-current before it
// is destroyed, and the device is closed after its context.
struct OpenAlAudioBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ~Device() {
        alcMakeContextCurrent(nullptr);
        if (context != nullptr) alcDestroyContext(context);
        if (device != nullptr) alcCloseDevice(device);
    }
};

namespace {
// Holds the shared device weakly, so the slot never keeps it open by itself. The type is void
// because Device is private to the backend and cannot be named here; Create casts it back.
std::weak_ptr<void>& SharedDeviceSlot() {
    static std::weak_ptr<void> slot;
    return slot;
}

bool s_quietProbe = true;

// ALSA prints its configuration errors itself; OpenAL loads it on demand. Loading it
// first lets us hand it a silent error handler for the length of the probe.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Scoped silence around opening the device. With the switch off, or without the ALSA library or
// symbol, m_setHandler stays null and the destructor does nothing.
class QuietProbe {
public:
    QuietProbe() {
        if (!s_quietProbe) return;
        setenv("ALSOFT_LOGLEVEL", "0", 0);  // read once, when OpenAL starts; a user's value wins
        m_alsa = dlopen("libasound.so.2", RTLD_LAZY);
        if (m_alsa != nullptr) {
            m_setHandler = reinterpret_cast<SetAlsaErrorHandler>(dlsym(m_alsa, "snd_lib_error_set_handler"));
            if (m_setHandler != nullptr) m_setHandler(&SilentAlsaError);
        }
    }
    ~QuietProbe() {
        if (m_setHandler != nullptr) m_setHandler(nullptr);  // ALSA's own printer again
        // Left loaded: OpenAL may hold the same library open.
    }
    QuietProbe(const QuietProbe&) = delete;
    QuietProbe& operator=(const QuietProbe&) = delete;

private:
    void* m_alsa = nullptr;
    SetAlsaErrorHandler m_setHandler = nullptr;
};

}  // namespace

// Takes effect at the next real opening; a Create that joins the shared device does not probe.
void OpenAlAudioBackend::SetQuietProbe(bool quiet) {
    s_quietProbe = quiet;
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Create() {
    std::shared_ptr<Device> device = std::static_pointer_cast<Device>(SharedDeviceSlot().lock());
    if (!device) {
        device = std::make_shared<Device>();
        {
            // The inner scope ends right after the opening attempt, so ALSA's own error printer is
            // back before the context is made.
            QuietProbe quiet;
            device->device = alcOpenDevice(nullptr);
        }
        if (device->device == nullptr) {
            Log::Info("Audio: no sound device; playing silently on the null back end");
            return nullptr;
        }
        device->context = alcCreateContext(device->device, nullptr);
        // Returning here drops the only reference to the Device, whose destructor closes what was
        // opened. The slot is still unset, so the next Create tries again from the start.
        if (device->context == nullptr || alcMakeContextCurrent(device->context) == ALC_FALSE) {
            Log::Warning("Audio: the output device gives no context; sounds are tracked silently");
            return nullptr;
        }
        // The distance model belongs to the context, so it is set once here and not by each
        // backend that joins.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        SharedDeviceSlot() = device;
        const char* name = alcGetString(device->device, ALC_DEVICE_SPECIFIER);
        Log::Info("Audio: OpenAL device '{0}'", name != nullptr ? name : "default");
    }
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(device)));
}

// Sources go before buffers because OpenAL refuses to delete a buffer still attached to a source.
// m_device is released after this body, so the context still exists for these calls.
OpenAlAudioBackend::~OpenAlAudioBackend() {
    for (auto& [id, voice] : m_voices) {
        if (voice.source != 0) {
            alSourceStop(voice.source);
            alDeleteSources(1, &voice.source);
        }
    }
    for (auto& [key, buffer] : m_buffers) alDeleteBuffers(1, &buffer.buffer);
}

// Returns the cached buffer of a clip, or converts and uploads it on first use; 0 means OpenAL
// gave no buffer. The key is a bare address, so a hit counts only if the stored weak pointer still
// leads to this very clip.
unsigned int OpenAlAudioBackend::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto found = m_buffers.find(clip.get());
    if (found != m_buffers.end()) {
        if (found->second.clip.lock() == clip) return found->second.buffer;
        // A dead clip's address was reused: its buffer is detached from every source by now.
        alDeleteBuffers(1, &found->second.buffer);
        m_buffers.erase(found);
    }
    std::vector<ALshort> pcm(clip->Samples().size());
    // Scales -1..1 to 16 bits: 1.0 becomes 32767, and 0.5 gives 16383.5, which lround takes away
    // from zero to 16384.
    std::transform(clip->Samples().begin(), clip->Samples().end(), pcm.begin(),
                   [](float sample) { return static_cast<ALshort>(std::lround(sample * 32767.0f)); });
    ALuint buffer = 0;
    // Clears any older error, so the check below reports on alGenBuffers alone.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("Audio: no buffer for clip '{0}'", clip->Name());
        return 0;
    }
    alBufferData(buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip->SampleRate());
    m_buffers[clip.get()] = {clip, buffer};
    return buffer;
}

// Returns the voice's own source, a new one, or one taken from another voice; 0 if none can be
// had. The priority is recorded first, so it holds even for a voice that ends up without a source.
unsigned int OpenAlAudioBackend::AcquireSource(VoiceId voice, int priority) {
    Voice& record = m_voices[voice];
    record.priority = priority;
    if (record.source != 0) return record.source;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR && source != 0) {
        record.source = source;
        return source;
    }
    // Out of device voices: the least important voice below this one gives its source up.
    Voice* victim = nullptr;
    // A larger number means less important. If a voice of priority 128 asks while others hold
    // sources at 100, 200 and 255, the one at 255 loses its source. Equal priority is not enough,
    // so voices of the same rank do not take sources from each other.
    for (auto& [id, other] : m_voices) {
        if (id == voice || other.source == 0 || other.priority <= priority) continue;
        if (victim == nullptr || other.priority > victim->priority) victim = &other;
    }
    if (victim == nullptr) {
        if (!m_warnedNoSources) Log::Warning("Audio: out of device voices; some sounds are not heard");
        m_warnedNoSources = true;
        return 0;
    }
    // The victim keeps its record with source 0, so later calls for it skip the device. The source
    // is stopped before its buffer is detached, since OpenAL rejects a buffer change while it
    // plays or is paused.
    record.source = std::exchange(victim->source, 0u);
    alSourceStop(record.source);
    alSourcei(record.source, AL_BUFFER, 0);
    return record.source;
}

void OpenAlAudioBackend::Apply(unsigned int source, const AudioVoiceParams& params) {
    alSourcef(source, AL_GAIN, params.gain);
    alSourcef(source, AL_PITCH, params.pitch);
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    // Positions come relative to the listener; OpenAL looks down -z where we look down +z.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    const Vector3& p = params.listenerSpacePosition;
    alSource3f(source, AL_POSITION, p.x, p.y, -p.z);
    // The reference distance is kept above zero because the inverse model scales the gain by it:
    // at the default rolloff, a source 4 away with minDistance 2 is heard at 2 / (2 + (4 - 2)) =
    // 0.5. The maximum is never set below minDistance.
    alSourcef(source, AL_REFERENCE_DISTANCE, std::max(params.minDistance, 0.001f));
    alSourcef(source, AL_MAX_DISTANCE, std::max(params.maxDistance, params.minDistance));
}

void OpenAlAudioBackend::Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip, double offsetSeconds,
                              const AudioVoiceParams& params) {
    if (!clip) return;
    const ALuint source = AcquireSource(voice, params.priority);
    if (source == 0) return;
    const ALuint buffer = BufferFor(clip);
    if (buffer == 0) return;
    // The source may still be playing an earlier clip, and its buffer can only be changed once
    // stopped. The offset follows the buffer because it is a position within it, and it takes
    // effect when play starts.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(source, params);
    alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(offsetSeconds));
    alSourcePlay(source);
}

void OpenAlAudioBackend::Pause(VoiceId voice) {
    auto found = m_voices.find(voice);
    if (found != m_voices.end() && found->second.source != 0) alSourcePause(found->second.source);
}

// alSourcePlay continues a paused source from where it stood.
void OpenAlAudioBackend::Resume(VoiceId voice) {
    auto found = m_voices.find(voice);
    if (found != m_voices.end() && found->second.source != 0) alSourcePlay(found->second.source);
}

// The voice keeps its source for the next Play; Release is what gives it back to the device.
void OpenAlAudioBackend::Stop(VoiceId voice) {
    auto found = m_voices.find(voice);
    if (found == m_voices.end() || found->second.source == 0) return;
    alSourceStop(found->second.source);
    // Detached so the clip's buffer can be freed once the clip is gone.
    alSourcei(found->second.source, AL_BUFFER, 0);
}

// A voice without a source still has its priority updated, but this does not win it a source; only
// Play asks for one.
void OpenAlAudioBackend::SetParams(VoiceId voice, const AudioVoiceParams& params) {
    auto found = m_voices.find(voice);
    if (found == m_voices.end()) return;
    found->second.priority = params.priority;
    if (found->second.source != 0) Apply(found->second.source, params);
}

void OpenAlAudioBackend::Release(VoiceId voice) {
    auto found = m_voices.find(voice);
    if (found == m_voices.end()) return;
    if (found->second.source != 0) {
        alSourceStop(found->second.source);
        alDeleteSources(1, &found->second.source);
    }
    m_voices.erase(found);
}

// Frees the buffers of clips that no longer exist. The cache holds clips weakly, so it does not
// prolong their lives, and a living clip keeps its buffer even when no voice uses it.
void OpenAlAudioBackend::EndFrame() {
    for (auto it = m_buffers.begin(); it != m_buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = m_buffers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
