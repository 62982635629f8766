#pragma once
// The last frame times, oldest first, for the overlay's graph.
#include <array>
#include <cstddef>

namespace engine {

class FrameTimeHistory {
public:
    static constexpr size_t CAPACITY = 240;

    void Push(float milliseconds);
    size_t Count() const { return m_count; }
    // The i-th oldest kept sample, 0 <= i < Count().
    float At(size_t i) const;
    // The ring as stored, and where its oldest sample sits (what a plot with an offset reads).
    const float* Ring() const { return m_samples.data(); }
    size_t OldestIndex() const { return m_count < CAPACITY ? 0 : m_next; }
    float Average() const;
    float Max() const;

private:
    std::array<float, CAPACITY> m_samples{};
    size_t m_next = 0;
    size_t m_count = 0;
};

}  // namespace engine
