/*
 * Builds the audio rig as one object tree: a root with the controller, music player and mute key,
 * and children for the tracks and the effects' parent. All sounds are generated first, since the
 * lists and the wind fetch their clips while the rig is put together. The root stays inactive
 * during assembly and is switched on last. Volumes, fades and track counts come from the shared
 * audio tuning.
 */
#include "content/sound/GameAudio.h"

#include <fmt/format.h>

#include <string>

#include "audio/AudioController.h"
#include "audio/AudioSfx.h"
#include "audio/AudioTrack.h"
#include "content/audio/GameSounds.h"
#include "content/sound/AudioTuning.h"
#include "content/sound/GameMusic.h"
#include "content/sound/MuteKey.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"

namespace freefall {
namespace {

// Sources neither start by themselves nor have a place in space; the track type tells the music
// and ambient channels apart.
void AddTrack(engine::World& world, engine::SceneObject& parent, const std::string& name, TrackType type) {
    engine::SceneObject& object = world.CreateObject(name, &parent);
    engine::AudioSource& source = object.AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetSpatialBlend(0.0f);
    object.AddComponent<AudioTrack>()._trackType = type;
}

// A blend of 0 makes the effect flat, 1 makes it fully positional.
engine::SceneObject& EffectTemplate(engine::World& world, const char* name, float spatialBlend) {
    engine::SceneObject& effect = world.CreateTemplate(name);
    engine::AudioSource& source = effect.AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetSpatialBlend(spatialBlend);
    effect.AddComponent<AudioSfx>();
    return effect;
}

// When the clip is missing, the list still exists under its name, only empty.
MusicList List(const std::string& name, std::string_view clip) {
    MusicList list;
    list._name = name;
    if (auto music = GameSounds::Shared().Get(clip)) list._audioClips.push_back(std::move(music));
    return list;
}

}  // namespace

AudioController& BuildGameAudio(engine::World& world) {
    const AudioTuning& tuning = AudioTuning::Shipped();
    // Every clip is made now, in parallel, so no cue stalls a frame on its first play.
    GameSounds::Shared().GenerateAll();

    engine::SceneObject& root = world.CreateObject("GameAudio");
    // The controller gathers its tracks when it is created, so they come first.
    root.SetActive(false);
    // At least one pass for each channel: the tuning's loader refuses counts below one, and its
    // defaults are two.
    for (int i = 0; i < tuning.musicTracks; ++i)
        AddTrack(world, root, fmt::format("Music{0}", i), TrackType::Music);
    for (int i = 0; i < tuning.ambientTracks; ++i) {
        AddTrack(world, root, fmt::format("Ambient{0}", i), TrackType::Ambient);
    }
    engine::SceneObject& effects = world.CreateObject("Effects", &root);

    AudioController& controller = root.AddComponent<AudioController>();
    controller._musicVolume = tuning.musicVolume;
    controller._musicFadeDuration = tuning.musicFadeDuration;
    controller._ambientVolume = tuning.ambientVolume;
    controller._ambientFadeDuration = tuning.ambientFadeDuration;
    controller._sfxVolume = tuning.sfxVolume;
    controller._sfxParent = &effects;
    controller._sfx2DTemplate = &EffectTemplate(world, "Sfx2D", 0.0f);
    controller._sfx3DTemplate = &EffectTemplate(world, "Sfx3D", 1.0f);
    controller._musicLists.push_back(List(tuning.menuMusicList, GameSounds::MENU_MUSIC));
    controller._musicLists.push_back(List(tuning.playMusicList, GameSounds::GAME_MUSIC));

    root.AddComponent<MuteKey>();
    GameMusic& music = root.AddComponent<GameMusic>();
    music._controller = &controller;
    music._wind = GameSounds::Shared().Get(GameSounds::WIND);
    // The same string names the first list above, so the two match even when the tuning renames
    // it.
    music._startList = tuning.menuMusicList;

    // Must stay after the assignments above, so the components become active with their settings,
    // lists and templates in place.
    root.SetActive(true);
    return controller;
}

}  // namespace freefall
