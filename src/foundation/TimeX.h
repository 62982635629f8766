#pragma once
// Timers against the scaled game clock, given a start time in game seconds.
namespace engine {
class Time;
}

namespace VelmoraTools {

class TimeX {
public:
    // Against the clock of engine::World::Current().
    static bool IsTimeUp(double startTime, double duration);
    static float TimeProgression(double startTime, double duration);

    static bool IsTimeUp(const engine::Time& time, double startTime, double duration);
    // (game time - start) / duration, clamped to 0..1; a zero duration is done at once.
    static float TimeProgression(const engine::Time& time, double startTime, double duration);
};

}  // namespace VelmoraTools
