#pragma once
// Tuning of the game's audio rig, read from content/data/Audio.json: channel volumes and
// fade times, how many tracks each channel alternates between, the names of the two
// music lists, and the volume of every sound cue. Members left out keep the defaults
// below; a missing or broken file gives one error line naming it and all defaults stay.
#include <string>

#include "engine/Json.h"

namespace freefall {

struct CueVolumes {
    float gunshot = 0.45f;
    float bulletHit = 0.6f;
    float enemyDeath = 0.8f;
    float planeFlyBy = 0.7f;
    float obstacleFlyBy = 0.45f;
    float obstacleWarning = 0.6f;
    float parachute = 0.8f;
    float uiTap = 0.6f;
    float victory = 0.9f;
    float defeat = 0.9f;
};

struct AudioTuning {
    float musicVolume = 0.5f;
    float musicFadeDuration = 1.5f;  // game seconds
    float ambientVolume = 0.35f;
    float ambientFadeDuration = 3.0f;  // game seconds
    float sfxVolume = 1.0f;
    int musicTracks = 2;
    int ambientTracks = 2;
    // The calm loop plays on the start, victory and defeat screens, the driving one
    // while a level runs.
    std::string menuMusicList = "Menu";
    std::string playMusicList = "Play";
    CueVolumes cues;

    static std::string ShippedPath();
    // Reads `path` into `out`; on failure `out` keeps what it had and false is returned.
    static bool Load(const std::string& path, AudioTuning& out);
    // The shipped file, read once per process.
    static const AudioTuning& Shipped();
};

ENGINE_JSON_RECORD(CueVolumes, gunshot, bulletHit, enemyDeath, planeFlyBy, obstacleFlyBy, obstacleWarning,
                   parachute, uiTap, victory, defeat)
ENGINE_JSON_RECORD(AudioTuning, musicVolume, musicFadeDuration, ambientVolume, ambientFadeDuration, sfxVolume,
                   musicTracks, ambientTracks, menuMusicList, playMusicList, cues)

}  // namespace freefall
