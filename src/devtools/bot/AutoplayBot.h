#pragma once
// A player made of code: it looks at the screen (BotEyes) and plays with one finger
// through the engine's injected input, as a person would: taps the start, tutorial,
// victory and defeat screens, steers the diver clear of the rising planes while falling
// and drags the reticle onto the enemies while shooting. Its skill sets how late it
// reacts, how fast its finger travels and how far its aim strays. It never calls the
// game to win; it only reads the level run's public state to keep a record of each
// attempt. The same seed and skill play the same game.
#include <cstdint>
#include <vector>

#include "devtools/bot/BotAttempt.h"
#include "devtools/bot/BotEyes.h"
#include "devtools/bot/BotSkill.h"
#include "engine/Component.h"
#include "engine/Random.h"
#include "engine/Ref.h"

namespace engine {
class InjectedInputSource;
}

namespace freefall {

class LevelInfo;

class AutoplayBot : public engine::Component {
public:
    AutoplayBot() = default;
    // Copies the authored fields only.
    AutoplayBot(const AutoplayBot& other);

    // Authored.
    float skill = 1.0f;  // 0..1
    uint32_t seed = 1;
    int finger = 0;  // the finger id the bot's touches carry

    // The latest attempts, oldest first (at most KEPT_ATTEMPTS of them: a soak run plays
    // for hours), and the counts over every attempt since the bot started.
    static constexpr size_t KEPT_ATTEMPTS = 64;
    const std::vector<BotAttempt>& Attempts() const { return m_attempts; }
    int64_t AttemptCount() const { return m_attemptCount; }
    int32_t Wins() const { return m_wins; }
    const BotEyes& Eyes() const { return m_eyes; }
    const BotSkill& Skill() const { return m_skill; }
    // Where the bot is taking the diver (on its level) or the reticle (pixels).
    const engine::Vector2& Goal() const { return m_goal; }
    bool FingerDown() const { return m_fingerDown; }
    const engine::Vector2& Finger() const { return m_finger; }
    engine::Vector2 WallLow() const { return m_wallLow; }
    engine::Vector2 WallHigh() const { return m_wallHigh; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    enum class Hand { Idle, Tapping, Steering, Aiming };

    engine::InjectedInputSource& Touches();
    void Keep(double delta);
    void Record(const BotAttempt& attempt);
    void TapWhenReady(double delta);
    void Steer(double delta);
    void Aim(double delta);
    // Moves the finger (down first if it is up) `by` pixels at most at the finger's speed.
    void Slide(engine::Vector2 toward, double delta);
    void Lift();
    engine::Vector2 BestDodge() const;
    // Sets m_goal while the steering box is still being felt out; false once done.
    bool Explore(double delta);
    using Plane = BotEyes::Plane;
    // How deep `at` lies in the stretch a plane sweeps past the diver, widened by
    // `clearance` world units, pixels; 0 when clear.
    float Danger(const engine::Vector2& at, const Plane& plane, float clearance) const;
    // What a dodge from `from` to `to` risks: each plane's danger where the diver will be
    // as that plane crosses.
    float Cost(const engine::Vector2& from, const engine::Vector2& to) const;
    // Notes the steering box's sides where the diver stopped short of the finger; false
    // when the diver does not follow the finger at all.
    bool LearnWalls();

    BotSkill m_skill;
    engine::Random m_random;
    BotEyes m_eyes;
    Hand m_hand = Hand::Idle;
    BotEyes::Screen m_lastScreen = BotEyes::Screen::Nothing;
    double m_screenFor = 0.0;      // seconds the current screen has been up
    double m_sinceDecision = 0.0;  // seconds since the last decision while playing
    bool m_fingerDown = false;
    bool m_tappedThisScreen = false;
    engine::Vector2 m_finger{0.0f};
    // Where the diver should go (on its level) or the reticle (pixels).
    engine::Vector2 m_goal{0.0f};
    engine::Vector2 m_aimError{0.0f};
    int64_t m_aimTarget = 0;  // the foe aimed at, by its id
    // The steering box as felt, on the diver's level: the diver stops short of the finger at
    // its sides; and the span of places the diver has been.
    engine::Vector2 m_wallLow{-1e9f};
    engine::Vector2 m_wallHigh{1e9f};
    engine::Vector2 m_seenLow{1e9f};
    engine::Vector2 m_seenHigh{-1e9f};
    engine::Vector2 m_lastFinger{0.0f};
    engine::Vector2 m_lastDiver{0.0f};
    engine::Vector2 m_pushed{0.0f};  // finger travel, per axis, while the diver stayed put
    int m_stillFrames[2] = {0, 0};   // frames of that, per axis
    float m_unfollowed = 0.0f;
    bool m_gripFollowed = false;
    int m_steerPhase = -1;  // the level's phase the current grip began in  // the diver has moved with the
                            // finger since it went down
    bool m_diverMoving = false;
    size_t m_exploredSides = 0;   // sides of the box looked for so far
    double m_exploringFor = 0.0;  // finger travel while the diver did not move at all

    engine::Ref<LevelInfo> m_run;
    bool m_attemptOpen = false;
    BotAttempt m_attempt;
    double m_attemptStart = 0.0;
    std::vector<BotAttempt> m_attempts;
    int64_t m_attemptCount = 0;
    int32_t m_wins = 0;
};

}  // namespace freefall
