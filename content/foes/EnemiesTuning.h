#pragma once
// The enemies' tuning, read from content/data/Enemies.json: the three looks (suit colours
// as palette names, which one wears the beard), health, homing and fall speeds, the
// grow-in curve, the ragdoll's push, the health bar and the effects, and the wave rig
// that the transport plane flies along. Missing members keep these defaults.
#include <array>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Json.h"

namespace freefall {

struct EnemyLookTuning {
    std::string name = "Enemy";
    std::string suit = "suitEnemyA";
    std::string stripe = "uiVictory";
    std::string helmet = "helmet";
    std::string goggles = "goggles";
    std::string pack = "suitPlayerTrim";
    bool beard = false;
};

struct EnemyRagdollTuning {
    bool useGravity = false;
    std::array<float, 2> randomForce{0.4f, 1.0f};
    std::array<float, 2> randomJumpForce{0.0f, 0.25f};
    bool autoDisappear = false;
    // Bones' bodies slow down in the air instead of drifting for ever.
    float drag = 0.6f;
};

struct EnemyHealthBarTuning {
    float width = 1.7f;
    float height = 0.24f;
    // How far above the enemy's middle the bar stands, along the camera's up.
    float offset = 1.4f;
    float refreshTime = 0.15f;
    std::string fill = "healthFull";
    std::string loss = "healthLow";
    std::string back = "healthBack";
};

struct BurstTuning {
    int count = 24;
    float speed = 6.0f;
    float lifetime = 0.6f;
    float size = 0.35f;
    std::string color = "bloodPuff";
};

// The wave rig: it turns about a point `altitude` above the player on the Shoot view's
// line of sight; the plane's path runs from `start` to `end` (from that point, before
// the wave's turn) and enemies are dropped along the stretch between the fractions
// `dropFrom` and `dropTo` of the path.
struct JettisonTuning {
    float altitude = 29.0f;
    std::array<float, 3> start{-34.0f, -6.0f, 0.0f};
    std::array<float, 3> end{34.0f, 18.0f, 0.0f};
    float dropFrom = 0.38f;
    float dropTo = 0.62f;
    float spawnAltitudeOffset = 10.0f;
};

struct EnemiesTuning {
    std::vector<EnemyLookTuning> looks{
        {.name = "EnemyA", .suit = "suitEnemyA", .stripe = "uiVictory", .beard = false},
        {.name = "EnemyB", .suit = "suitEnemyB", .stripe = "parachuteStripe", .beard = true},
        {.name = "EnemyC", .suit = "suitEnemyC", .stripe = "helmet", .beard = false},
    };
    float height = 1.75f;
    float maxHealth = 100.0f;
    std::array<float, 2> gravityForce{3.5f, 5.0f};
    std::array<float, 2> fallSpeed{0.8f, 1.25f};
    float scaleInTime = 2.5f;
    engine::AnimationCurve scaleCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    std::string deadTint = "enemyDead";
    EnemyRagdollTuning ragdoll;
    EnemyHealthBarTuning healthBar;
    BurstTuning deathBurst;
    BurstTuning criticalBurst{
        .count = 10, .speed = 4.0f, .lifetime = 0.35f, .size = 0.2f, .color = "hitSpark"};
    float packPlaceholderLifetime = 6.0f;
    JettisonTuning jettison;

    static constexpr const char* PATH = "data/Enemies.json";
    // The file's values over the defaults; a missing or broken file is logged once
    // (naming the file and the member) and every default stays.
    static EnemiesTuning Load(const std::string& path);
    static EnemiesTuning Load();
};

ENGINE_JSON_RECORD(EnemyLookTuning, name, suit, stripe, helmet, goggles, pack, beard)
ENGINE_JSON_RECORD(EnemyRagdollTuning, useGravity, randomForce, randomJumpForce, autoDisappear, drag)
ENGINE_JSON_RECORD(EnemyHealthBarTuning, width, height, offset, refreshTime, fill, loss, back)
ENGINE_JSON_RECORD(BurstTuning, count, speed, lifetime, size, color)
ENGINE_JSON_RECORD(JettisonTuning, altitude, start, end, dropFrom, dropTo, spawnAltitudeOffset)
ENGINE_JSON_RECORD(EnemiesTuning, looks, height, maxHealth, gravityForce, fallSpeed, scaleInTime, scaleCurve,
                   deadTint, ragdoll, healthBar, deathBurst, criticalBurst, packPlaceholderLifetime, jettison)

}  // namespace freefall
