/*
 * Runs three sound channels, music, ambience and effects: it picks tracks, changes clips with or
 * without fades, plays music lists, spawns effects and keeps volumes and mutes. Music and ambience
 * share PlayOnChannel and StopChannel, and both keep a current track, a playing flag and a change
 * task that a newer request stops. Small lookup methods turn a channel type into the members
 * holding its state. A music list is a separate task that plays on the music channel's current
 * track. Silencing a channel moves its live volume into a saved one, and unmuting copies it back.
 */
#include "audio/AudioController.h"

#include <algorithm>

#include "engine/EncryptedSettingsStore.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace freefall {

namespace {
constexpr TrackType CHANNELS[] = {TrackType::Music, TrackType::Ambient, TrackType::SFX};

const char* ClipName(const std::shared_ptr<engine::AudioClip>& clip) {
    return clip ? clip->Name().c_str() : "(none)";
}
}  // namespace

void AudioController::OnCreate() {
    SceneSingleton::OnCreate();
    // A duplicate leaves here, before it reads the stored mute or changes the volume of a track.
    if (IsDuplicate()) return;

    _tracks.clear();
    for (AudioTrack* track : Owner().GetComponentsInChildren<AudioTrack>()) _tracks.emplace_back(track);
    _isPlayingMusicList = false;
    // With nothing stored the default of 0 leaves the sound on; only a stored 1 means muted.
    _isMute = engine::EncryptedSettingsStore::Shared().GetInt(PREF_AUDIO_MUTE, 0) == 1;

    for (const engine::Ref<AudioTrack>& track : _tracks) {
        switch (track->Type()) {
            case TrackType::SFX:
                track->SetVolume(_isMute ? 0.0f : _sfxVolume);
                break;
            case TrackType::Ambient:
                track->SetVolume(_isMute ? 0.0f : _ambientVolume);
                break;
            case TrackType::Music:
                track->SetVolume(_isMute ? 0.0f : _musicVolume);
                break;
            case TrackType::None:
                break;
        }
    }
    // Starting muted silences the tracks but leaves the channel volumes at their set values. The
    // saved copies made here are what UnMuteAll puts back, and the targets start level with the
    // volumes because no ramp is running.
    _saveMusicVolume = _musicVolumeTarget = _musicVolume;
    _saveAmbientVolume = _ambientVolumeTarget = _ambientVolume;
    _saveSfxVolume = _sfxVolume;
}

// ---- channel bookkeeping ----

engine::Ref<AudioTrack>& AudioController::ChannelTrack(TrackType type) {
    // Whatever is not Ambient falls to music, here and in the next two lookups. The calls in this
    // code pass only Music or Ambient, since effects have no current track, playing flag or change
    // task.
    return type == TrackType::Ambient ? _ambientTrack : _musicTrack;
}

bool& AudioController::PlayingFlag(TrackType type) {
    return type == TrackType::Ambient ? _isPlayingAmbient : _isPlayingMusic;
}

engine::TaskHandle& AudioController::ChangeTask(TrackType type) {
    return type == TrackType::Ambient ? _currentAmbientTask : _currentMusicTask;
}

namespace {

// The one of a channel's three members that `type` names; null for no channel.
template <class T>
T* OfChannel(TrackType type, T& music, T& ambient, T& sfx) {
    // T is deduced from the members, so the const methods below get pointers to const from the
    // same template. Callers that may pass None must check for null.
    switch (type) {
        case TrackType::Music:
            return &music;
        case TrackType::Ambient:
            return &ambient;
        case TrackType::SFX:
            return &sfx;
        case TrackType::None:
            break;
    }
    return nullptr;
}

}  // namespace

float AudioController::FadeDuration(TrackType type) const {
    if (type == TrackType::Music) return _musicFadeDuration;
    if (type == TrackType::Ambient) return _ambientFadeDuration;
    return 1.0f;
}

float* AudioController::ChannelVolume(TrackType type) {
    return OfChannel(type, _musicVolume, _ambientVolume, _sfxVolume);
}

float* AudioController::SavedVolumeOf(TrackType type) {
    return OfChannel(type, _saveMusicVolume, _saveAmbientVolume, _saveSfxVolume);
}

bool* AudioController::MutedFlag(TrackType type) {
    return OfChannel(type, _isMusicMuted, _isAmbientMuted, _isSfxMuted);
}

engine::TaskHandle* AudioController::VolumeTask(TrackType type) {
    // Effects have no volume ramp, so they get null here, and SilenceChannel then skips its ramp
    // check for them.
    if (type == TrackType::Music) return &_currentMusicVolumeTask;
    if (type == TrackType::Ambient) return &_currentAmbientVolumeTask;
    return nullptr;
}

float* AudioController::VolumeTarget(TrackType type) {
    if (type == TrackType::Music) return &_musicVolumeTarget;
    if (type == TrackType::Ambient) return &_ambientVolumeTarget;
    return nullptr;
}

bool AudioController::IsChannelMuted(TrackType type) const {
    const bool* muted = OfChannel(type, _isMusicMuted, _isAmbientMuted, _isSfxMuted);
    return muted != nullptr && *muted;
}

float AudioController::SavedVolume(TrackType type) const {
    const float* saved = OfChannel(type, _saveMusicVolume, _saveAmbientVolume, _saveSfxVolume);
    return saved != nullptr ? *saved : 0.0f;
}

const MusicList* AudioController::CurrentMusicList() const {
    // An index of -1 means that no list is chosen. The upper check also covers an index left
    // behind when _musicLists has become shorter.
    if (_musicList < 0 || _musicList >= static_cast<int>(_musicLists.size())) return nullptr;
    return &_musicLists[static_cast<size_t>(_musicList)];
}

// ---- tracks ----

AudioTrack* AudioController::GetFreeTrack(TrackType type) const {
    // Free means different things by channel. An effects track must not be playing, while a music
    // or ambient track need only differ from the current one, so it may still be sounding. Null
    // means that no track fits.
    for (const engine::Ref<AudioTrack>& ref : _tracks) {
        AudioTrack* track = ref.Get();
        if (track == nullptr || track->Type() != type) continue;
        switch (type) {
            case TrackType::SFX:
                if (!track->IsPlaying()) return track;
                break;
            case TrackType::Ambient:
                if (track != _ambientTrack.Get()) return track;
                break;
            case TrackType::Music:
                if (track != _musicTrack.Get()) return track;
                break;
            case TrackType::None:
                break;
        }
    }
    return nullptr;
}

std::vector<AudioTrack*> AudioController::GetTracks(TrackType byType) const {
    std::vector<AudioTrack*> found;
    for (const engine::Ref<AudioTrack>& ref : _tracks) {
        if (ref && ref->Type() == byType) found.push_back(ref.Get());
    }
    return found;
}

MusicList* AudioController::GetMusicList(std::string_view byName) {
    for (MusicList& list : _musicLists) {
        if (list.Name() == byName) return &list;
    }
    return nullptr;
}

// ---- music and ambience ----

void AudioController::PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, Transition transition) {
    // The list has to end first: its task would otherwise put its next clip on the music track,
    // over the one asked for here.
    if (_isPlayingMusicList) {
        StopTask(_musicListTask);
        _isPlayingMusicList = false;
    }
    PlayOnChannel(TrackType::Music, clip, transition);
}

void AudioController::PlayAmbient(const std::shared_ptr<engine::AudioClip>& clip, Transition transition) {
    PlayOnChannel(TrackType::Ambient, clip, transition);
}

void AudioController::PlayOnChannel(TrackType type, const std::shared_ptr<engine::AudioClip>& clip,
                                    Transition transition) {
    engine::Ref<AudioTrack>& current = ChannelTrack(type);
    bool& playing = PlayingFlag(type);
    engine::TaskHandle& change = ChangeTask(type);

    // The channel is silent or has lost its track, so there is nothing to fade out first and a
    // cross-fade becomes a plain fade-in. As a free track is preferred over the last one used, a
    // clip still fading out after a stop can finish on its own track.
    if (!playing || !current) {
        // With a single track of the channel, the one used before is the only one left.
        AudioTrack* track = GetFreeTrack(type);
        if (track == nullptr) track = current.Get();
        if (track == nullptr) {
            engine::Log::Warning("AudioController: no {0} track to play '{1}' on",
                                 type == TrackType::Music ? "music" : "ambient", ClipName(clip));
            return;
        }
        // Nothing is changed until a track is found, so a request that cannot be served leaves the
        // channel's state as it was.
        StopTask(change);
        playing = true;
        current = track;
        track->SetAudioClip(clip);
        if (transition != Transition::None) {
            track->FadeIn(FadeDuration(type), true);
        } else {
            // A fade-out still running from a stop would end the new clip.
            track->StopFade();
            track->Play();
        }
        return;
    }

    // The channel is already sounding. The two fading kinds return at once and finish in a task
    // held in the change handle, where the next request can stop them; None swaps the clip within
    // this call.
    switch (transition) {
        case Transition::CrossFade:
            StopTask(change);
            change = StartTask(CrossFade(type, clip));
            break;
        case Transition::Fade:
            StopTask(change);
            change = StartTask(FadeOutThenPlay(type, clip));
            break;
        case Transition::None:
            // A pending change would otherwise replace this clip when it finishes.
            StopTask(change);
            current->StopFade();
            current->Stop();
            current->SetAudioClip(clip);
            current->Play();
            break;
    }
}

engine::Task AudioController::FadeOutThenPlay(TrackType type, std::shared_ptr<engine::AudioClip> clip) {
    // The channel's track is looked up again after the wait instead of being held across it,
    // because it may be gone by then. In that case the change is dropped and the new clip does not
    // start.
    if (!ChannelTrack(type)) co_return;
    const float duration = FadeDuration(type);
    ChannelTrack(type)->FadeOut(duration, true);
    co_await engine::Wait(duration);
    co_await engine::NextFrame();
    AudioTrack* track = ChannelTrack(type).Get();
    if (track == nullptr) co_return;
    // The fade may end in this very frame, after us: end it here so it cannot stop the new clip.
    track->StopFade();
    track->Stop();
    track->SetAudioClip(clip);
    track->Play();
}

engine::Task AudioController::CrossFade(TrackType type, std::shared_ptr<engine::AudioClip> clip) {
    // The incoming track must be one other than the current, since both sound at the same time
    // during the fade.
    AudioTrack* next = GetFreeTrack(type);
    if (next == nullptr) {
        engine::Log::Info(NO_FREE_TRACK_FOR_CROSS_FADE);
        // Run inside this change so that the next request of the channel replaces it too.
        co_await FadeOutThenPlay(type, std::move(clip));
        co_return;
    }
    const float duration = FadeDuration(type);
    next->SetAudioClip(clip);
    next->FadeIn(duration, false);
    if (AudioTrack* current = ChannelTrack(type).Get()) current->FadeOut(duration, false);
    co_await engine::Wait(duration);
    // The incoming track becomes the current one only when the whole fade has passed. Until then
    // the channel still names the outgoing track, which is why StopChannel looks at the other
    // tracks too.
    ChannelTrack(type) = next;
}

void AudioController::StopMusic(Transition transition) {
    if (!_isPlayingMusic || !_musicTrack) return;
    StopChannel(TrackType::Music, transition);
    // Both tests are needed: while a new list is still fading out the earlier music, its task runs
    // but _isPlayingMusicList is not yet set.
    if (_musicListTask.IsRunning() || _isPlayingMusicList) {
        StopTask(_musicListTask);
        // Forgetting the index leaves CurrentMusicList null after the stop.
        _musicList = -1;
        _isPlayingMusicList = false;
    }
}

void AudioController::StopAmbient(Transition transition) {
    if (!_isPlayingAmbient || !_ambientTrack) return;
    StopChannel(TrackType::Ambient, transition);
}

void AudioController::StopChannel(TrackType type, Transition transition) {
    // A change under way would start its clip after the stop; a cross-fade's incoming
    // track is stopped along with the current one.
    StopTask(ChangeTask(type));
    AudioTrack* current = ChannelTrack(type).Get();
    for (AudioTrack* track : GetTracks(type)) {
        // The current track is stopped even if it reports that it is not playing; the others are
        // touched only while they sound.
        if (track != current && !track->IsPlaying()) continue;
        if (transition != Transition::None) {
            track->FadeOut(FadeDuration(type), true);
        } else {
            track->StopFade();
            track->Stop();
        }
    }
    PlayingFlag(type) = false;
}

void AudioController::PlayMusicList(std::string_view musicListName, bool shuffle) {
    if (musicListName.empty()) return;
    // Only a list still being played is left alone: one ended by a single track starts again.
    const MusicList* current = CurrentMusicList();
    if (current != nullptr && current->Name() == musicListName &&
        (_isPlayingMusicList || _musicListTask.IsRunning())) {
        return;
    }
    MusicList* list = GetMusicList(musicListName);
    if (list == nullptr) {
        engine::Log::Error(CAN_NOT_FIND_MUSIC_LIST, musicListName);
        engine::Log::Info(CAN_NOT_FIND_MUSIC_LIST, musicListName);
        return;
    }
    if (list->IsEmpty()) {
        engine::Log::Warning("Music list {0} holds no clips; not played", musicListName);
        return;
    }
    // Stopped only after the checks above, so an unknown name or an empty list leaves the present
    // music alone. A clip change still pending would start its clip over the list.
    StopTask(_musicListTask);
    StopTask(_currentMusicTask);
    // The distance from the start of the vector is the index, so the third list gives 2. An index
    // stays usable if the vector moves its elements, where a pointer would not.
    _musicList = static_cast<int>(list - _musicLists.data());
    if (shuffle) list->Shuffle();
    _musicListTask = StartTask(MusicListTask());
}

engine::Task AudioController::MusicListTask() {
    // Music that is already sounding is faded out in full before the first clip, including the
    // second track of a cross-fade. From silence the list starts without that wait.
    if (_isPlayingMusic) {
        for (AudioTrack* track : GetTracks(TrackType::Music)) {
            if (track == _musicTrack.Get() || track->IsPlaying()) track->FadeOut(_musicFadeDuration, true);
        }
        co_await engine::Wait(_musicFadeDuration);
        for (AudioTrack* track : GetTracks(TrackType::Music)) {
            track->StopFade();
            track->Stop();
        }
    } else {
        _isPlayingMusic = true;
    }
    // The list keeps to one track for its whole run, and a free one is fetched only when the
    // channel has none.
    if (!_musicTrack) _musicTrack = GetFreeTrack(TrackType::Music);
    if (!_musicTrack) {
        engine::Log::Warning("AudioController: no music track to play the list on");
        _isPlayingMusic = false;
        co_return;
    }
    _isPlayingMusicList = true;
    while (_isPlayingMusicList) {
        // The list is looked up again on every lap, because _musicLists may change while a clip
        // plays. The loop ends when there is no list, no clip or no track.
        MusicList* list = _musicList >= 0 && _musicList < static_cast<int>(_musicLists.size())
                              ? &_musicLists[static_cast<size_t>(_musicList)]
                              : nullptr;
        std::shared_ptr<engine::AudioClip> clip = list != nullptr ? list->NextMusic() : nullptr;
        AudioTrack* track = _musicTrack.Get();
        if (!clip || track == nullptr) break;
        track->SetAudioClip(clip);
        track->StopFade();
        track->Play();
        const double length = clip->Length();
        // The next clip is timed by this one's length, not by asking the track whether it has
        // finished: after a 180 s clip the next lap begins when a 180 s wait is over.
        co_await engine::Wait(length);
        // An empty clip must still let a frame pass.
        if (length <= 0.0) co_await engine::NextFrame();
    }
    _isPlayingMusicList = false;
}

// ---- effects ----

AudioSfx* AudioController::CreateSfx(const engine::Ref<engine::SceneObject>& sfxTemplate,
                                     engine::SceneObject* parent, const engine::Vector3* worldPosition,
                                     const std::shared_ptr<engine::AudioClip>& clip, float ownVolume,
                                     bool loop) {
    // Every effect is made here. A null clip is passed over silently, while a missing template is
    // logged; both give null, so callers must check the result. A null worldPosition means that
    // the effect is created under the parent with no position of its own.
    if (!clip) return nullptr;
    if (!sfxTemplate) {
        engine::Log::Error("AudioController on '{0}': no effect template set; '{1}' not played",
                           Owner().Name(), clip->Name());
        return nullptr;
    }
    engine::World& world = GetWorld();
    engine::SceneObject* object =
        worldPosition != nullptr
            ? world.Instantiate(*sfxTemplate, *worldPosition, engine::IDENTITY_ROTATION, parent)
            : world.Instantiate(*sfxTemplate, parent);
    if (object == nullptr) return nullptr;
    AudioSfx* sfx = object->GetComponent<AudioSfx>();
    engine::AudioSource* source = sfx != nullptr ? sfx->Source() : nullptr;
    if (source == nullptr) {
        engine::Log::Error("AudioController: effect template '{0}' needs an AudioSfx and an audio source",
                           sfxTemplate->Name());
        // The object already exists in the world at this point, so it has to be removed when it
        // turns out to be unusable.
        world.Destroy(*object);
        return nullptr;
    }
    source->SetClip(clip);
    source->SetLoop(loop);
    sfx->SetOwnVolume(ownVolume);
    // The global mute is tested separately because a start in the muted state leaves _sfxVolume at
    // its set value.
    sfx->ApplyChannelVolume(_isMute ? 0.0f : _sfxVolume);
    // Volume changes and StopLoopSound find effects through _loopSfx, so only loops go in and
    // one-shots are out of their reach. Pruning before each addition keeps dead entries from
    // piling up.
    if (loop) {
        PruneLoopSfx();
        _loopSfx.emplace_back(sfx);
    }
    return sfx;
}

AudioSfx* AudioController::PlaySound(const ClipSetup* clipSetup, engine::SceneObject* source) {
    if (clipSetup == nullptr || !clipSetup->Clip()) return nullptr;
    // Given a source, the effect becomes its child; otherwise it goes under the common effects
    // parent.
    engine::SceneObject* parent = source != nullptr ? source : _sfxParent.Get();
    AudioSfx* sfx =
        CreateSfx(_sfx2DTemplate, parent, nullptr, clipSetup->Clip(), clipSetup->Volume(), clipSetup->Loop());
    if (sfx == nullptr) return nullptr;
    engine::AudioSource* audio = sfx->Source();
    // CreateSfx sets only the clip, the loop flag and the volumes, so the rest of the setup is
    // applied to the finished effect.
    audio->SetPitch(clipSetup->Pitch());
    audio->SetPriority(clipSetup->Priority());
    audio->SetSpatialBlend(clipSetup->SpatialBlend());
    return sfx;
}

AudioSfx* AudioController::PlaySound(const ClipSetup* clipSetup, const engine::Vector3& position) {
    if (clipSetup == nullptr || !clipSetup->Clip()) return nullptr;
    // The 2D template is used here as well, though a position is given; the spatial blend comes
    // from the setup below and not from the choice of template.
    AudioSfx* sfx = CreateSfx(_sfx2DTemplate, _sfxParent.Get(), &position, clipSetup->Clip(),
                              clipSetup->Volume(), clipSetup->Loop());
    if (sfx == nullptr) return nullptr;
    engine::AudioSource* audio = sfx->Source();
    audio->SetPitch(clipSetup->Pitch());
    audio->SetPriority(clipSetup->Priority());
    audio->SetSpatialBlend(clipSetup->SpatialBlend());
    return sfx;
}

AudioSfx* AudioController::Play2DSound(const std::shared_ptr<engine::AudioClip>& clip, bool isLoop) {
    return CreateSfx(_sfx2DTemplate, _sfxParent.Get(), nullptr, clip, 1.0f, isLoop);
}

AudioSfx* AudioController::Play2DSound(const std::shared_ptr<engine::AudioClip>& clip, float volume,
                                       bool isLoop) {
    // The effect's own volume is held to 0 to 1, so 1.5 plays as 1. The overload without a volume
    // uses 1.
    return CreateSfx(_sfx2DTemplate, _sfxParent.Get(), nullptr, clip, std::clamp(volume, 0.0f, 1.0f), isLoop);
}

AudioSfx* AudioController::Play3DSound(const std::shared_ptr<engine::AudioClip>& clip,
                                       const engine::Vector3& worldPosition, bool isLoop) {
    return CreateSfx(_sfx3DTemplate, _sfxParent.Get(), &worldPosition, clip, 1.0f, isLoop);
}

AudioSfx* AudioController::Play3DSound(const std::shared_ptr<engine::AudioClip>& clip,
                                       const engine::Vector3& worldPosition, float volume, bool isLoop) {
    return CreateSfx(_sfx3DTemplate, _sfxParent.Get(), &worldPosition, clip, std::clamp(volume, 0.0f, 1.0f),
                     isLoop);
}

void AudioController::PruneLoopSfx() {
    // A reference tests false once its effect is gone. The loops that use the entries without a
    // check rely on this having run just before.
    std::erase_if(_loopSfx, [](const engine::Ref<AudioSfx>& sfx) { return !sfx; });
}

size_t AudioController::LoopSfxCount() const {
    // Dead entries are skipped and not removed, since this method is const; the count can
    // therefore be lower than the size of _loopSfx.
    return static_cast<size_t>(std::count_if(_loopSfx.begin(), _loopSfx.end(),
                                             [](const engine::Ref<AudioSfx>& sfx) { return !!sfx; }));
}

void AudioController::StopLoopSound(const std::shared_ptr<engine::AudioClip>& clip, float fadeOutDuration) {
    PruneLoopSfx();
    // Only the first loop with this clip is ended, so two loops of one clip take two calls. A null
    // clip matches nothing and ends in the warning.
    for (auto it = _loopSfx.begin(); it != _loopSfx.end(); ++it) {
        engine::AudioSource* source = (*it)->Source();
        if (source == nullptr || !clip || source->Clip() != clip) continue;
        (*it)->FadeOutThenDestroy(fadeOutDuration);
        // Erasing invalidates the iterator, so the method must return straight after it.
        _loopSfx.erase(it);
        return;
    }
    engine::Log::Warning(CAN_NOT_FIND_LOOP_SOUND, ClipName(clip));
}

// ---- volumes and mutes ----

void AudioController::SetVolume(float volume, TrackType type, float inTime) {
    // Effects change at once and ignore inTime, and None does nothing. Both return here, which
    // matters because the pointers used below are null for them.
    switch (type) {
        case TrackType::SFX:
            ChangeSfxVolume(volume);
            return;
        case TrackType::Music:
        case TrackType::Ambient:
            break;
        case TrackType::None:
            return;
    }
    engine::TaskHandle& task = *VolumeTask(type);
    // An earlier ramp must end first, or two tasks would write the same channel volume each frame.
    StopTask(task);
    *VolumeTarget(type) = volume;
    if (IsSilenced(type)) {
        // Heard only once unmuted.
        *SavedVolumeOf(type) = volume;
        return;
    }
    task = type == TrackType::Music ? StartTask(ChangeMusicVolumeTask(volume, inTime))
                                    : StartTask(ChangeAmbientVolumeTask(volume, inTime));
}

void AudioController::ChangeSfxVolume(float volume) {
    // While silenced, only the saved volume changes, and the unmute brings it in.
    if (IsSilenced(TrackType::SFX)) {
        _saveSfxVolume = volume;
        return;
    }
    ApplyChannelVolume(TrackType::SFX, volume);
    _sfxVolume = volume;
}

engine::Task AudioController::ChangeMusicVolumeTask(float volume, float inTime) {
    return ChangeChannelVolumeTask(TrackType::Music, volume, inTime);
}

engine::Task AudioController::ChangeAmbientVolumeTask(float volume, float inTime) {
    return ChangeChannelVolumeTask(TrackType::Ambient, volume, inTime);
}

// The ramp moves in a straight line from the volume at its start: from 0.2 to 1.0 over 2 s,
// progress after 0.5 s is 0.25 and the volume 0.4. The live value is written each frame, so a
// newer ramp starts from where this one was stopped.
engine::Task AudioController::ChangeChannelVolumeTask(TrackType type, float volume, float inTime) {
    const engine::Time& time = GetWorld().GetTime();
    float& channelVolume = *ChannelVolume(type);
    const float start = channelVolume;
    const double startTime = time.GameTime();
    // With an inTime of zero or less the loop never runs, which also avoids dividing by zero, and
    // the volume is set at once.
    while (time.GameTime() < startTime + inTime) {
        const float progress = static_cast<float>((time.GameTime() - startTime) / inTime);
        channelVolume = start + (volume - start) * progress;
        ApplyChannelVolume(type, channelVolume);
        co_await engine::NextFrame();
    }
    // The last pass of the loop falls short of the end time, so the exact target is set here.
    channelVolume = volume;
    ApplyChannelVolume(type, volume);
}

void AudioController::ApplyChannelVolume(TrackType type, float volume) {
    // For effects the volume goes to the loops in _loopSfx, pruned first because the entries are
    // used unchecked.
    if (type == TrackType::SFX) {
        PruneLoopSfx();
        for (const engine::Ref<AudioSfx>& sfx : _loopSfx) sfx->ApplyChannelVolume(volume);
        return;
    }
    // Walks the tracks in place: volume ramps call this every frame.
    for (const engine::Ref<AudioTrack>& track : _tracks) {
        if (track && track->Type() == type) track->SetVolume(volume);
    }
}

// Must not run on a channel that is already silenced: the second call would save 0 over the
// remembered volume. Mute and MuteAll check for this before they call.
void AudioController::SilenceChannel(TrackType type) {
    // A ramp under way is cut short; the unmute goes to where it was heading.
    if (engine::TaskHandle* task = VolumeTask(type); task != nullptr && task->IsRunning()) {
        // The ramp has to stop before the volume is zeroed, or its next frame would bring the
        // sound back. A ramp from 0.2 to 1.0 that is cut at 0.4 leaves 1.0 saved.
        StopTask(*task);
        *ChannelVolume(type) = *VolumeTarget(type);
    }
    *SavedVolumeOf(type) = *ChannelVolume(type);
    *ChannelVolume(type) = 0.0f;
    ApplyChannelVolume(type, 0.0f);
}

// Channel mutes and the global mute are independent. With music at 0.7, Mute saves 0.7 and sets 0,
// MuteAll passes the channel over, UnMuteAll leaves it silent, and UnMute then restores 0.7.
void AudioController::Mute(TrackType trackType) {
    bool* muted = MutedFlag(trackType);
    if (muted == nullptr || *muted) return;
    *muted = true;
    // Under the global mute the channel is silent already and its volume is remembered.
    if (!_isMute) SilenceChannel(trackType);
}

void AudioController::UnMute(TrackType trackType) {
    bool* muted = MutedFlag(trackType);
    if (muted == nullptr || !*muted) return;
    *muted = false;
    // Under the global mute only the flag changes; UnMuteAll then finds the channel unmuted and
    // restores it.
    if (_isMute) return;
    *ChannelVolume(trackType) = *SavedVolumeOf(trackType);
    ApplyChannelVolume(trackType, *ChannelVolume(trackType));
}

void AudioController::MuteAll() {
    if (_isMute) return;
    _isMute = true;
    for (TrackType type : CHANNELS) {
        // A channel muted on its own is skipped so that its saved volume is not overwritten with
        // 0.
        if (!IsChannelMuted(type)) SilenceChannel(type);
    }
    // Only the global mute is stored here, for OnCreate to read back; Mute and UnMute store
    // nothing.
    engine::EncryptedSettingsStore::Shared().SetInt(PREF_AUDIO_MUTE, 1);
}

void AudioController::UnMuteAll() {
    if (!_isMute) return;
    _isMute = false;
    for (TrackType type : CHANNELS) {
        // A channel with its own mute stays silent and keeps its saved volume until UnMute is
        // called for it.
        if (IsChannelMuted(type)) continue;
        *ChannelVolume(type) = *SavedVolumeOf(type);
        ApplyChannelVolume(type, *ChannelVolume(type));
    }
    engine::EncryptedSettingsStore::Shared().SetInt(PREF_AUDIO_MUTE, 0);
}

}  // namespace freefall
