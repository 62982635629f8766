#pragma once
// Wall-clock time a frame spent in each phase, so that a slow frame can be
// reported with what it spent its time on.
#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

class FrameProfile {
public:
    enum class Phase {
        Input,
        Start,
        Physics,
        Update,
        Animation,
        LateFrame,
        Render,
        EndOfFrame,
        Cleanup,
        Count
    };
    // Frames longer than this miss the 30 fps floor on a phone.
    static constexpr double SLOW_FRAME_SECONDS = 0.033;

    // Whether a frame that took `seconds` is worth reporting as slow. The first frame
    // carries the start-up work (shader compiles, first uploads): the app reports that
    // once as start-up time instead.
    static bool IsSlowFrame(uint64_t frameNumber, double seconds);

    void Begin();
    // Adds the time since the previous mark to `phase`.
    void Mark(Phase phase);
    double Seconds(Phase phase) const { return m_seconds[static_cast<size_t>(phase)]; }
    double TotalSeconds() const;
    // "42.0 ms (input 0.1, start 0.0, physics 30.2 in 2 steps, update 5.0, animation 0.2, ...)".
    std::string Describe(int physicsSteps) const;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_last;
    std::array<double, static_cast<size_t>(Phase::Count)> m_seconds{};
};

}  // namespace engine
