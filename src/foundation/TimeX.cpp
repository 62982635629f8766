/*
 * Tells whether a timer has run out and how far along it is, from a start time and a duration in
 * game seconds. The overloads without a clock read the current world's and, with none running, log
 * an error and take the time as 0.
 */
#include "foundation/TimeX.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace VelmoraTools {

namespace {

double CurrentGameTime() {
    if (engine::World* world = engine::World::Current()) return world->GetTime().GameTime();
    engine::Log::Error("TimeX: no running world; reading game time as 0");
    return 0.0;
}

float Progression(double elapsed, double duration) {
    // Handled apart so that nothing is divided by zero; a start still ahead (elapsed -1) gives 0.
    if (duration <= 0.0) return elapsed >= 0.0 ? 1.0f : 0.0f;
    return static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
}

}  // namespace

bool TimeX::IsTimeUp(double startTime, double duration) {
    return CurrentGameTime() - startTime >= duration;
}

float TimeX::TimeProgression(double startTime, double duration) {
    return Progression(CurrentGameTime() - startTime, duration);
}

bool TimeX::IsTimeUp(const engine::Time& time, double startTime, double duration) {
    return time.GameTime() - startTime >= duration;
}

float TimeX::TimeProgression(const engine::Time& time, double startTime, double duration) {
    return Progression(time.GameTime() - startTime, duration);
}

}  // namespace VelmoraTools
