/*
 * Keeps played patterns in a list that tests can read whole, count by pattern or empty between
 * steps.
 */
#pragma once
// Test backend: remembers every pattern played, in order.
#include <algorithm>
#include <vector>

#include "engine/platform/HapticsBackend.h"

namespace engine {

class RecordingHapticsBackend : public HapticsBackend {
public:
    void Play(HapticPattern pattern) override { m_calls.push_back(pattern); }

    const std::vector<HapticPattern>& Calls() const { return m_calls; }
    // Counts since the last Clear; a pattern not played gives 0.
    size_t Count(HapticPattern pattern) const {
        return static_cast<size_t>(std::count(m_calls.begin(), m_calls.end(), pattern));
    }
    void Clear() { m_calls.clear(); }

private:
    std::vector<HapticPattern> m_calls;
};

}  // namespace engine
