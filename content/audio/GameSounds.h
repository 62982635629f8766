#pragma once
// The catalogue of the game's synthesised sounds and music loops, by name. Each clip is
// made on first use (or all at once by GenerateAll, in parallel) and then shared; the same
// name gives the same samples on every run.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace freefall {

class GameSounds {
public:
    static constexpr std::string_view WIND = "Wind";
    static constexpr std::string_view GUNSHOT = "Gunshot";
    static constexpr std::string_view BULLET_HIT = "BulletHit";
    static constexpr std::string_view ENEMY_DEATH = "EnemyDeath";
    static constexpr std::string_view PLANE_FLY_BY = "PlaneFlyBy";
    static constexpr std::string_view OBSTACLE_WARNING = "ObstacleWarning";
    static constexpr std::string_view PARACHUTE = "Parachute";
    static constexpr std::string_view UI_TAP = "UiTap";
    static constexpr std::string_view VICTORY = "Victory";
    static constexpr std::string_view DEFEAT = "Defeat";
    static constexpr std::string_view MENU_MUSIC = "MenuMusic";
    static constexpr std::string_view GAME_MUSIC = "GameMusic";

    // The process-wide catalogue.
    static GameSounds& Shared();

    static std::vector<std::string_view> Names();
    // Whether the clip is meant to play looped (wind and music).
    static bool Loops(std::string_view name);
    // A freshly made clip, not cached; null with one error line for a name we do not make.
    static std::shared_ptr<engine::AudioClip> Make(std::string_view name);

    // The cached clip, made on first use; null with one error line for an unknown name.
    std::shared_ptr<engine::AudioClip> Get(std::string_view name);
    // Makes every clip not made yet, spread over a few threads.
    void GenerateAll();

private:
    std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> m_clips;
};

}  // namespace freefall
