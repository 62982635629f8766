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
// How far around the diver the bot looks for a safe spot where the box's sides are not
// known yet, and in how many steps across it, world units on the diver's level.
constexpr float DODGE_REACH = 4.5f;
constexpr int DODGE_STEPS = 24;
// The diver keeps up with the finger, or over a short dodge with this share of its speed.
constexpr float SLOWEST_PACE = 0.8f;
// Seconds a plane can touch the diver before and after it crosses the diver's height, and
// points along a dodge looked at over that time.
constexpr float TOUCH_BEFORE = 0.3f;
constexpr float TOUCH_AFTER = 0.1f;
constexpr int PATH_SAMPLES = 5;
// Seconds ahead (and two reaction times more) within which a plane's crossing counts in
// full; later ones count less, by half at LATER seconds past that.
constexpr float SOON = 0.7f;
constexpr float LATER = 0.25f;
// Units of room the bot likes beyond a plane's reach, and what a spot costs per unit inside
// a plane's reach, inside that room, past the places the diver has been, and away from
// where it is, the box's middle and the last choice.
constexpr float COMFORT = 0.4f;
constexpr float TOUCH_COST = 1000.0f;
constexpr float NEAR_MISS_COST = 5.0f;
constexpr float UNKNOWN_COST = 20.0f;
constexpr float STAY_COST = 0.2f;
// Finger travel the diver did not follow, in units, that tells the steering box's side.
constexpr float WALL_PUSH = 0.12f;
// Units a diver may sway in a frame and still count as at rest.
constexpr float STILL = 0.02f;
// Frames of pushing against a diver at rest that tell a wall from the diver's lag behind the finger.
constexpr int STILL_FRAMES = 4;
// Seconds the bot looks for one side of the steering box before it gives that side up.
constexpr double EXPLORE_SIDE_TIME = 1.0;
constexpr float WALL_INSET = 0.06f;
// Share of its aim error the bot keeps at each look at a target it holds.
constexpr float AIM_CORRECTION = 0.5f;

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

void AutoplayBot::Record(const BotAttempt& attempt) {
    // Oldest out first; the vector keeps its room, so a long run allocates nothing more.
    if (m_attempts.size() >= KEPT_ATTEMPTS) m_attempts.erase(m_attempts.begin());
    m_attempts.push_back(attempt);
    ++m_attemptCount;
    if (attempt.won) ++m_wins;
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
            Record(m_attempt);
            m_attemptOpen = false;
        }
        m_run = run;
        m_wallLow = Vector2{-1e9f};
        m_wallHigh = Vector2{1e9f};
        m_seenLow = Vector2{1e9f};
        m_seenHigh = Vector2{-1e9f};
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
        Record(m_attempt);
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
// Steering thinks on the diver's level (world units, read off the glass through the
// camera's perspective), where the steering box is a box and a plane's size does not
// depend on how far up the glass it shows.

float AutoplayBot::Danger(const Vector2& at, const Plane& plane, float clearance) const {
    // The stretch the plane sweeps while it can touch the diver, widened by the diver's
    // own size and the clearance asked for, in the plane's level axes.
    const float span = glm::length(plane.halfSpan);
    const float length = glm::length(plane.halfLength);
    if (span <= 0.0f || length <= 0.0f) return 0.0f;
    const Vector2 axes[2] = {plane.halfSpan / span, plane.halfLength / length};
    const float reach[2] = {span, length};
    const Vector2 body = BotEyes::DiverHalfSize();
    const Vector2 offset = at - plane.crossing;
    float inside = 1e30f;
    for (int i = 0; i < 2; ++i) {
        const Vector2& axis = axes[i];
        const float sweptIn = glm::dot(plane.sweepIn, axis);
        const float sweptOut = glm::dot(plane.sweepOut, axis);
        const float widen = reach[i] + std::abs(axis.x) * body.x + std::abs(axis.y) * body.y + clearance;
        const float low = std::min({0.0f, sweptIn, sweptOut}) - widen;
        const float high = std::max({0.0f, sweptIn, sweptOut}) + widen;
        const float where = glm::dot(offset, axis);
        inside = std::min({inside, where - low, high - where});
        if (inside <= 0.0f) return 0.0f;
    }
    return inside;
}

float AutoplayBot::Cost(const Vector2& from, const Vector2& to) const {
    // Each plane counts where the diver may be while that plane is within touching height:
    // somewhere along the way from `from` to `to`, the diver going at most as fast as the
    // finger and at least at a share of that. The nearer a crossing, the more it counts. A
    // touch costs far more than a near miss, so the bot takes a tight escape over none.
    const float fastest = m_skill.fingerSpeed / std::max(m_eyes.PixelsPerUnit(), 1.0f);
    const float way = glm::length(to - from);
    float cost = 0.0f;
    for (const Plane& plane : m_eyes.Planes()) {
        if (plane.seenFor < m_skill.reactionDelay) continue;  // not noticed yet
        const float when = static_cast<float>(plane.crossingIn);
        float first = 1.0f;
        float last = 1.0f;
        if (way > 1e-4f) {
            first = std::clamp((when - TOUCH_BEFORE) * fastest * SLOWEST_PACE / way, 0.0f, 1.0f);
            last = std::clamp((when + TOUCH_AFTER) * fastest / way, 0.0f, 1.0f);
        }
        float touch = 0.0f;
        float nearMiss = 0.0f;
        for (int i = 0; i < PATH_SAMPLES; ++i) {
            const float share = first + (last - first) * static_cast<float>(i) / (PATH_SAMPLES - 1);
            const Vector2 there = from + (to - from) * share;
            nearMiss = std::max(nearMiss, Danger(there, plane, m_skill.dodgeMargin + COMFORT));
            if (nearMiss > 0.0f) touch = std::max(touch, Danger(there, plane, m_skill.dodgeMargin));
        }
        if (nearMiss <= 0.0f) continue;
        // A plane still far off leaves time to step aside later: it must not drive the diver
        // through one that is about to pass.
        const float later = std::max(0.0f, when - SOON - m_skill.reactionDelay * 2.0f) / LATER;
        const float urgency = 1.0f / (1.0f + later * later);
        cost += (touch * TOUCH_COST + nearMiss * NEAR_MISS_COST) * urgency;
    }
    // Past the places the diver has been, the box may end: a spot there may not be reached.
    for (int axis = 0; axis < 2; ++axis) {
        if (m_wallLow[axis] < -1e8f) cost += std::max(0.0f, m_seenLow[axis] - to[axis]) * UNKNOWN_COST;
        if (m_wallHigh[axis] > 1e8f) cost += std::max(0.0f, to[axis] - m_seenHigh[axis]) * UNKNOWN_COST;
    }
    return cost;
}

Vector2 AutoplayBot::BestDodge() const {
    const Vector2 diver = m_eyes.DiverOnLevel();
    // Where the diver rests between planes: the middle of the steering box as felt so far.
    Vector2 home = diver;
    Vector2 low = diver - Vector2{DODGE_REACH};
    Vector2 high = diver + Vector2{DODGE_REACH};
    for (int axis = 0; axis < 2; ++axis) {
        if (m_wallLow[axis] > -1e8f && m_wallHigh[axis] < 1e8f)
            home[axis] = (m_wallLow[axis] + m_wallHigh[axis]) * 0.5f;
        if (m_wallLow[axis] > -1e8f) low[axis] = m_wallLow[axis] + WALL_INSET;
        if (m_wallHigh[axis] < 1e8f) high[axis] = m_wallHigh[axis] - WALL_INSET;
        high[axis] = std::max(low[axis], high[axis]);
    }
    Vector2 best = diver;
    float bestCost = 1e30f;
    const auto consider = [&](Vector2 spot) {
        spot = glm::clamp(spot, low, high);
        if (!Inside(m_eyes.ToScreen(spot), EDGE * 3.0f)) return;
        // Ties go to the spot nearest the diver, the box's middle and the last choice, so
        // the finger does not dither between two equal escapes.
        const float cost = Cost(diver, spot) + (glm::length(spot - diver) * 2.0f + glm::length(spot - home) +
                                                glm::length(spot - m_goal) * 3.0f) *
                                                   STAY_COST;
        if (cost < bestCost) {
            bestCost = cost;
            best = spot;
        }
    };
    consider(diver);
    consider(m_goal);
    const Vector2 steps = glm::max((high - low) / static_cast<float>(DODGE_STEPS), Vector2{1e-3f});
    for (float y = low.y; y <= high.y + steps.y * 0.5f; y += steps.y)
        for (float x = low.x; x <= high.x + steps.x * 0.5f; x += steps.x) consider({x, y});
    return best;
}

bool AutoplayBot::LearnWalls() {
    // A diver that stays put on an axis while the finger keeps pushing along it is against
    // the box's side there. Only a diver at rest tells: one on the move trails the finger.
    const Vector2 diver = m_eyes.DiverOnLevel();
    const Vector2 fingerOnLevel = m_eyes.OnLevel(m_finger);
    const Vector2 moved = diver - m_lastDiver;
    const Vector2 pushed = fingerOnLevel - m_lastFinger;
    m_lastDiver = diver;
    m_lastFinger = fingerOnLevel;
    m_seenLow = glm::min(m_seenLow, diver);
    m_seenHigh = glm::max(m_seenHigh, diver);
    for (int axis = 0; axis < 2; ++axis) {
        // A diver seen past a side felt before shows that side was felt wrong.
        if (diver[axis] > m_wallHigh[axis] + WALL_PUSH) m_wallHigh[axis] = 1e9f;
        if (diver[axis] < m_wallLow[axis] - WALL_PUSH) m_wallLow[axis] = -1e9f;
    }
    bool following = false;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(moved[axis]) > STILL) {
            m_pushed[axis] = 0.0f;
            m_stillFrames[axis] = 0;
            following = true;
            continue;
        }
        // Pushes in one direction, frame after frame, add up; a turn or a pause starts the
        // count again (a finger that barely creeps tells nothing).
        if (pushed[axis] * m_pushed[axis] < 0.0f || std::abs(pushed[axis]) < STILL) {
            m_pushed[axis] = 0.0f;
            m_stillFrames[axis] = 0;
            continue;
        }
        m_pushed[axis] += pushed[axis];
        ++m_stillFrames[axis];
    }
    m_diverMoving = following;
    if (following) {
        m_unfollowed = 0.0f;
        m_gripFollowed = true;
    } else {
        m_unfollowed += glm::length(pushed);
    }
    // A touch the diver never followed went down before steering began.
    if (m_unfollowed > WALL_PUSH * 4.0f && !m_gripFollowed) return false;
    for (int axis = 0; axis < 2; ++axis) {
        // Both axes stuck at once is a corner if the diver followed this touch before; else
        // it is a touch the diver does not follow.
        if (m_stillFrames[axis] < STILL_FRAMES) continue;
        if (m_stillFrames[1 - axis] >= STILL_FRAMES && !m_gripFollowed) continue;
        // The box does not change within a level: a side cannot lie nearer the middle than
        // where the diver has already been (the game may be holding the diver still).
        if (m_pushed[axis] > WALL_PUSH && diver[axis] >= m_seenHigh[axis] - WALL_PUSH)
            m_wallHigh[axis] = std::min(m_wallHigh[axis], diver[axis]);
        if (m_pushed[axis] < -WALL_PUSH && diver[axis] <= m_seenLow[axis] + WALL_PUSH)
            m_wallLow[axis] = std::max(m_wallLow[axis], diver[axis]);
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
    m_goal = m_eyes.DiverOnLevel() + side * DODGE_REACH;
    return true;
}

void AutoplayBot::Steer(double delta) {
    const Vector2 diverPixel = m_eyes.Diver();
    const LevelInfo* run = m_eyes.Run();
    const int phase = run != nullptr ? run->PhaseIndex() : -1;
    if (m_hand != Hand::Steering || !m_fingerDown || phase != m_steerPhase) {
        // Each phase gets a new grip: steering may have gone off and on in between.
        m_steerPhase = phase;
        // A new grip, in the middle of the glass: steering follows the finger's movement, not
        // where it is, and from there the finger has room to push the diver to any side.
        Lift();
        m_finger = Centre();
        Touches().BeginTouch(finger, m_finger);
        m_fingerDown = true;
        m_hand = Hand::Steering;
        m_lastFinger = m_eyes.OnLevel(m_finger);
        m_lastDiver = m_eyes.DiverOnLevel();
        m_goal = m_lastDiver;
        m_pushed = Vector2{0.0f};
        m_stillFrames[0] = m_stillFrames[1] = 0;
        m_unfollowed = 0.0f;
        m_gripFollowed = false;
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
    // The finger moves on the glass by as much as the diver should.
    Slide(m_eyes.ToScreen(goal) - diverPixel, delta);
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
            // A new target is aimed at roughly; one held is aimed at better and better, as a
            // player corrects by what the reticle shows.
            if (nearest->id != m_aimTarget) {
                m_aimTarget = nearest->id;
                m_aimError = m_random.InsideUnitCircle() * m_skill.aimErrorPixels;
            } else {
                m_aimError *= AIM_CORRECTION;
            }
            m_goal = nearest->at + m_aimError;
        } else {
            m_goal = reticle;
        }
    }
    Slide(m_goal - reticle, delta);
}

}  // namespace freefall
