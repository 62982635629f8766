/*
 * Splits a frame's wall-clock time into phases by timing the gaps between marks. Begin must come
 * first in each frame to clear the sums and set the starting point; each Mark then charges the
 * time since the last one to the phase just finished.
 */
#include "engine/FrameProfile.h"

#include <fmt/format.h>

namespace engine {

bool FrameProfile::IsSlowFrame(uint64_t frameNumber, double seconds) {
    return frameNumber > 1 && seconds > SLOW_FRAME_SECONDS;
}

void FrameProfile::Begin() {
    m_seconds.fill(0.0);
    m_last = Clock::now();
}

void FrameProfile::Mark(Phase phase) {
    const Clock::time_point now = Clock::now();
    // Adds rather than assigns, so a phase marked twice in a frame keeps both parts.
    m_seconds[static_cast<size_t>(phase)] += std::chrono::duration<double>(now - m_last).count();
    m_last = now;
}

// Time after the last Mark is not included.
double FrameProfile::TotalSeconds() const {
    double total = 0.0;
    for (double seconds : m_seconds) total += seconds;
    return total;
}

std::string FrameProfile::Describe(int physicsSteps) const {
    auto ms = [this](Phase phase) { return Seconds(phase) * 1000.0; };
    return fmt::format(
        "{:.1f} ms (input {:.1f}, start {:.1f}, physics {:.1f} in {} steps, update {:.1f}, animation {:.1f}, "
        "late {:.1f}, "
        "render {:.1f}, "
        "end of frame {:.1f}, cleanup {:.1f})",
        TotalSeconds() * 1000.0, ms(Phase::Input), ms(Phase::Start), ms(Phase::Physics), physicsSteps,
        ms(Phase::Update), ms(Phase::Animation), ms(Phase::LateFrame), ms(Phase::Render),
        ms(Phase::EndOfFrame), ms(Phase::Cleanup));
}

}  // namespace engine
