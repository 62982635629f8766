#include "devtools/bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/input/InjectedInputSource.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "game/LevelInfo.h"
#include "player/Player.h"

namespace freefall {

using engine::Vector2;

namespace {

// Share of the remaining way the finger covers in a frame, before the speed limit.
constexpr float FINGER_GAIN = 0.5f;
// Pixels the finger keeps from the glass's edge; nearer, it lets go and takes a new grip.
constexpr float EDGE = 12.0f;
// Seconds between two taps on a screen that has not gone yet.
constexpr double TAP_AGAIN = 0.5;
// How far around the diver the bot looks for a safe spot, and how finely, in pixels.
constexpr float DODGE_REACH = 260.0f;
constexpr float DODGE_STEP = 20.0f;
// The diver's own half-width, world units.
constexpr float DIVER_RADIUS = 1.1f;
// Finger travel the diver did not follow, in pixels, that tells the steering box's side.
constexpr float WALL_PUSH = 12.0f;
// Pixels a diver may sway in a frame (the camera shakes) and still count as at rest.
constexpr float STILL = 0.5f;
// Frames of pushing against a diver at rest that tell a wall from the diver's lag behind the finger.
constexpr int STILL_FRAMES = 4;
// Seconds the bot looks for one side of the steering box before it gives that side up.
constexpr double EXPLORE_SIDE_TIME = 1.0;
constexpr float WALL_INSET = 6.0f;

Vector2 Centre() {
    return {static_cast<float>(engine::Screen::Width()) * 0.5f,
            static_cast<float>(engine::Screen::Height()) * 0.5f};
}

bool Inside(const Vector2& at, float margin) {
    return at.x >= margin && at.y >= margin && at.x <= static_cast<float>(engine::Screen::Width()) - margin &&
           at.y <= static_cast<float>(engine::Screen::Height()) - margin;
}

bool IsMenu(BotEyes::Screen screen) {
    return screen != BotEyes::Screen::Nothing && screen != BotEyes::Screen::Playing;
}

}  // namespace

AutoplayBot::AutoplayBot(const AutoplayBot& other)
    : engine::Component(other), skill(other.skill), seed(other.seed), finger(other.finger) {}

int32_t AutoplayBot::Wins() const {
    return static_cast<int32_t>(
        std::count_if(m_attempts.begin(), m_attempts.end(), [](const BotAttempt& a) { return a.won; }));
}

engine::InjectedInputSource& AutoplayBot::Touches() {
    return engine::InputSystem::Of(GetWorld()).Injected();
}

void AutoplayBot::OnStart() {
    m_skill = BotSkill::From(skill);
    m_random.Seed(seed);
}

void AutoplayBot::OnDisable() {
    Lift();
}

void AutoplayBot::OnUpdate() {
    const double delta = GetWorld().GetTime().RealDeltaTime();
    m_eyes.Look(GetWorld(), delta);
    Keep(delta);

    const BotEyes::Screen screen = m_eyes.Shown();
    if (screen != m_lastScreen) {
        m_lastScreen = screen;
        m_screenFor = 0.0;
        m_sinceDecision = 1e9;
    } else {
        m_screenFor += delta;
    }
    if (m_hand == Hand::Tapping) {
        // A tap is a touch down and up a frame later.
        Lift();
        m_hand = Hand::Idle;
        return;
    }
    const LevelInfo* run = m_eyes.Run();
    if (IsMenu(screen)) {
        TapWhenReady(delta);
    } else if (screen == BotEyes::Screen::Playing && m_eyes.ReticleShown()) {
        Aim(delta);
    } else if (screen == BotEyes::Screen::Playing && m_eyes.DiverShown() && run != nullptr &&
               run->HasStarted() && !run->IsEnding()) {
        Steer(delta);
    } else {
        Lift();
        m_hand = Hand::Idle;
    }
}

// ---- The record of each attempt ----

void AutoplayBot::Keep(double delta) {
    (void)delta;
    LevelInfo* run = m_eyes.Run();
    if (run != m_run.Get()) {
        if (m_attemptOpen) {
            // The level went away without an outcome on screen: counted as not won.
            m_attempts.push_back(m_attempt);
            m_attemptOpen = false;
        }
        m_run = run;
        m_wallLow = Vector2{-1e9f};
        m_wallHigh = Vector2{1e9f};
        m_exploredSides = 0;
        m_exploringFor = 0.0;
        m_attempt = BotAttempt{};
        m_attempt.level = -1;
    }
    if (run == nullptr) return;
    const double now = GetWorld().GetTime().GameTime();
    if (!m_attemptOpen && m_attempt.level < 0 && run->HasStarted()) {
        m_attemptOpen = true;
        m_attemptStart = now;
        const engine::Scene* scene = run->Owner().GetScene();
        // Level scenes sit at build index N for level N.
        m_attempt.level = scene != nullptr ? scene->BuildIndex() : 0;
        m_attempt.phaseCount = run->LevelDesign() != nullptr ? run->LevelDesign()->nbrPhases() : 0;
    }
    if (!m_attemptOpen) return;
    m_attempt.kills = run->Kills;
    m_attempt.phaseReached = std::max(m_attempt.phaseReached, run->PhaseIndex());
    if (const Player* player = run->Player())
        m_attempt.damageTaken = std::max(m_attempt.damageTaken, player->_maxHealth - player->Health());
    m_attempt.gameSeconds = now - m_attemptStart;
    const BotEyes::Screen screen = m_eyes.Shown();
    if (screen == BotEyes::Screen::Victory || screen == BotEyes::Screen::Defeat) {
        m_attempt.won = screen == BotEyes::Screen::Victory;
        m_attempts.push_back(m_attempt);
        m_attemptOpen = false;
    }
}

// ---- Screens ----

void AutoplayBot::TapWhenReady(double delta) {
    (void)delta;
    if (m_hand != Hand::Idle || m_fingerDown) {
        Lift();
        m_hand = Hand::Idle;
        return;
    }
    // Read the screen first; tap again if it stays (a tutorial waits for the game to freeze).
    if (m_screenFor < m_skill.reactionDelay || m_sinceDecision < TAP_AGAIN) {
        m_sinceDecision += delta;
        return;
    }
    m_sinceDecision = 0.0;
    m_finger = Centre();
    Touches().BeginTouch(finger, m_finger);
    m_fingerDown = true;
    m_hand = Hand::Tapping;
}

// ---- The finger ----

void AutoplayBot::Lift() {
    if (!m_fingerDown) return;
    Touches().EndTouch(finger);
    m_fingerDown = false;
}

void AutoplayBot::Slide(Vector2 toward, double delta) {
    Vector2 step = toward * FINGER_GAIN;
    const float most = m_skill.fingerSpeed * static_cast<float>(delta);
    const float length = glm::length(step);
    if (length > most && length > 0.0f) step *= most / length;
    const Vector2 next = m_finger + step;
    if (!Inside(next, EDGE)) {
        // Out of glass: let go, and take a new grip in the middle next frame.
        Lift();
        return;
    }
    if (glm::length(step) < 0.01f) return;
    m_finger = next;
    Touches().MoveTouch(finger, m_finger);
}

// ---- Falling: keep clear of the planes ----

float AutoplayBot::Danger(const Vector2& at) const {
    const float clear = (DIVER_RADIUS + m_skill.dodgeMargin) * m_eyes.PixelsPerUnit();
    float danger = 0.0f;
    for (const BotEyes::Plane& plane : m_eyes.Planes()) {
        if (plane.seenFor < m_skill.reactionDelay) continue;  // not noticed yet
        const Vector2 offset = at - plane.crossing;
        const float span = glm::length(plane.halfSpan);
        const float length = glm::length(plane.halfLength);
        float across = glm::length(offset);
        float along = across;
        if (span > 0.0f && length > 0.0f) {
            across = std::abs(glm::dot(offset, plane.halfSpan / span));
            along = std::abs(glm::dot(offset, plane.halfLength / length));
        }
        const float inAcross = span + clear - across;
        const float inAlong = length + clear - along;
        if (inAcross > 0.0f && inAlong > 0.0f) danger += 1.0f + std::min(inAcross, inAlong);
    }
    return danger;
}

Vector2 AutoplayBot::BestDodge() const {
    const Vector2 diver = m_eyes.Diver();
    // Where the diver rests between planes: the middle of the steering box as felt so far.
    Vector2 home = diver;
    for (int axis = 0; axis < 2; ++axis) {
        if (m_wallLow[axis] > -1e8f && m_wallHigh[axis] < 1e8f)
            home[axis] = (m_wallLow[axis] + m_wallHigh[axis]) * 0.5f;
    }
    Vector2 best = diver;
    float bestCost = 1e30f;
    for (float dy = -DODGE_REACH; dy <= DODGE_REACH; dy += DODGE_STEP) {
        for (float dx = -DODGE_REACH; dx <= DODGE_REACH; dx += DODGE_STEP) {
            Vector2 spot = diver + Vector2{dx, dy};
            for (int axis = 0; axis < 2; ++axis)
                spot[axis] =
                    std::clamp(spot[axis], m_wallLow[axis] + WALL_INSET, m_wallHigh[axis] - WALL_INSET);
            if (!Inside(spot, EDGE * 3.0f)) continue;
            const float cost =
                Danger(spot) * 1000.0f + glm::length(spot - diver) * 0.02f + glm::length(spot - home) * 0.01f;
            if (cost < bestCost) {
                bestCost = cost;
                best = spot;
            }
        }
    }
    return best;
}

bool AutoplayBot::LearnWalls() {
    // A diver that stays put on an axis while the finger keeps pushing along it is against
    // the box's side there. Only a diver at rest tells: one on the move trails the finger.
    const Vector2 diver = m_eyes.Diver();
    const Vector2 moved = diver - m_lastDiver;
    const Vector2 pushed = m_finger - m_lastFinger;
    m_lastDiver = diver;
    m_lastFinger = m_finger;
    bool following = false;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(moved[axis]) > STILL) {
            m_pushed[axis] = 0.0f;
            m_stillFrames[axis] = 0;
            following = true;
            continue;
        }
        // Pushes in one direction add up; a turn starts the count again.
        if (pushed[axis] * m_pushed[axis] < 0.0f) {
            m_pushed[axis] = 0.0f;
            m_stillFrames[axis] = 0;
        }
        m_pushed[axis] += pushed[axis];
        if (std::abs(pushed[axis]) > 0.0f) ++m_stillFrames[axis];
    }
    if (following)
        m_unfollowed = 0.0f;
    else
        m_unfollowed += glm::length(pushed);
    if (m_unfollowed > WALL_PUSH * 4.0f) return false;
    for (int axis = 0; axis < 2; ++axis) {
        // Both axes stuck at once would be a touch the diver does not follow.
        if (m_stillFrames[axis] < STILL_FRAMES || m_stillFrames[1 - axis] >= STILL_FRAMES) continue;
        if (m_pushed[axis] > WALL_PUSH) m_wallHigh[axis] = std::min(m_wallHigh[axis], diver[axis]);
        if (m_pushed[axis] < -WALL_PUSH) m_wallLow[axis] = std::max(m_wallLow[axis], diver[axis]);
    }
    return true;
}

bool AutoplayBot::Explore(double delta) {
    // Before the first plane shows, the diver is taken to each side of the steering box in
    // turn, as a player tries out the controls, so dodges later stay inside it.
    static constexpr Vector2 SIDES[] = {{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}};
    static constexpr size_t SIDE_COUNT = sizeof(SIDES) / sizeof(SIDES[0]);
    if (m_exploredSides >= SIDE_COUNT) return false;
    for (const BotEyes::Plane& plane : m_eyes.Planes()) {
        if (plane.seenFor >= m_skill.reactionDelay) {
            m_exploredSides = SIDE_COUNT;  // no more time for it
            return false;
        }
    }
    const Vector2 side = SIDES[m_exploredSides];
    const int axis = side.x != 0.0f ? 0 : 1;
    const bool found = side[axis] > 0.0f ? m_wallHigh[axis] < 1e8f : m_wallLow[axis] > -1e8f;
    // Only time the diver spends on the move counts: it may not be steerable yet.
    if (m_diverMoving) m_exploringFor += delta;
    if (found || m_exploringFor > EXPLORE_SIDE_TIME) {
        ++m_exploredSides;
        m_exploringFor = 0.0;
        return Explore(0.0);
    }
    m_goal = m_eyes.Diver() + side * DODGE_REACH;
    return true;
}

void AutoplayBot::Steer(double delta) {
    const Vector2 diver = m_eyes.Diver();
    if (m_hand != Hand::Steering || !m_fingerDown) {
        // A new grip: the finger goes down on the diver (or as near as the glass allows).
        Lift();
        m_finger = glm::clamp(diver, Vector2{EDGE * 2.0f},
                              Vector2{static_cast<float>(engine::Screen::Width()) - EDGE * 2.0f,
                                      static_cast<float>(engine::Screen::Height()) - EDGE * 2.0f});
        Touches().BeginTouch(finger, m_finger);
        m_fingerDown = true;
        m_hand = Hand::Steering;
        m_lastFinger = m_finger;
        m_lastDiver = diver;
        m_pushed = Vector2{0.0f};
        m_stillFrames[0] = m_stillFrames[1] = 0;
        m_unfollowed = 0.0f;
        m_sinceDecision = 1e9;
        return;
    }
    if (!LearnWalls()) {
        // The diver does not follow this touch (it went down before steering began): a new one.
        Lift();
        return;
    }
    m_sinceDecision += delta;
    if (Explore(delta)) {
        // Feeling out the box: m_goal lies past the side being looked for.
    } else if (m_sinceDecision >= m_skill.reactionDelay) {
        m_sinceDecision = 0.0;
        m_goal = BestDodge();
    }
    Vector2 goal = m_goal;
    for (int axis = 0; axis < 2; ++axis)
        goal[axis] = std::clamp(goal[axis], m_wallLow[axis] + WALL_INSET, m_wallHigh[axis] - WALL_INSET);
    Slide(goal - diver, delta);
}

// ---- Shooting: the reticle onto the nearest enemy ----

void AutoplayBot::Aim(double delta) {
    const Vector2 reticle = m_eyes.Reticle();
    if (m_hand != Hand::Aiming || !m_fingerDown) {
        Lift();
        m_finger = Centre();
        Touches().BeginTouch(finger, m_finger);
        m_fingerDown = true;
        m_hand = Hand::Aiming;
        m_goal = reticle;
        m_sinceDecision = 1e9;
        return;
    }
    m_sinceDecision += delta;
    if (m_sinceDecision >= m_skill.reactionDelay) {
        m_sinceDecision = 0.0;
        const BotEyes::Foe* nearest = nullptr;
        for (const BotEyes::Foe& foe : m_eyes.Foes()) {
            if (nearest == nullptr || foe.distance < nearest->distance) nearest = &foe;
        }
        if (nearest != nullptr) {
            m_aimError = m_random.InsideUnitCircle() * m_skill.aimErrorPixels;
            m_goal = nearest->at + m_aimError;
        } else {
            m_goal = reticle;
        }
    }
    Slide(m_goal - reticle, delta);
}

}  // namespace freefall
