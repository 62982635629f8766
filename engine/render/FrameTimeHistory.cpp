/*
 * Keeps frame times in a fixed ring: once it is full, each push overwrites the oldest sample, and
 * reads count from the oldest.
 */
#include "engine/render/FrameTimeHistory.h"

#include <algorithm>

namespace engine {

void FrameTimeHistory::Push(float milliseconds) {
    m_samples[m_next] = milliseconds;
    m_next = (m_next + 1) % CAPACITY;
    m_count = std::min(m_count + 1, CAPACITY);
}

float FrameTimeHistory::At(size_t i) const {
    return m_samples[(OldestIndex() + i) % CAPACITY];
}

float FrameTimeHistory::Average() const {
    if (m_count == 0) return 0.0f;
    float sum = 0.0f;
    for (size_t i = 0; i < m_count; ++i) sum += At(i);
    return sum / static_cast<float>(m_count);
}

// Starts from 0, so an empty history gives 0, as Average does.
float FrameTimeHistory::Max() const {
    float largest = 0.0f;
    for (size_t i = 0; i < m_count; ++i) largest = std::max(largest, At(i));
    return largest;
}

}  // namespace engine
