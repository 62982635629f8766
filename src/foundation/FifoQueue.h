#pragma once
// A first-in-first-out queue on a ring buffer: once it has grown to its working
// size, pushing and popping never allocate (std::deque frees and refills blocks).
// The capacity is a power of two, so wrapping around is a mask, not a division.
#include <cstddef>
#include <utility>
#include <vector>

namespace VelmoraTools {

template <class T>
class FifoQueue {
public:
    size_t Count() const { return m_count; }
    bool Empty() const { return m_count == 0; }

    void PushBack(T value) {
        if (m_count == m_slots.size()) Grow();
        m_slots[(m_head + m_count) & Mask()] = std::move(value);
        ++m_count;
    }
    // Precondition: not empty.
    T PopFront() {
        T value = std::move(m_slots[m_head]);
        m_slots[m_head] = T();
        m_head = (m_head + 1) & Mask();
        --m_count;
        return value;
    }
    // Oldest first.
    const T& operator[](size_t index) const { return m_slots[(m_head + index) & Mask()]; }

private:
    size_t Mask() const { return m_slots.size() - 1; }

    void Grow() {
        std::vector<T> grown(m_slots.empty() ? 8 : m_slots.size() * 2);
        for (size_t i = 0; i < m_count; ++i) grown[i] = std::move(m_slots[(m_head + i) & Mask()]);
        m_slots = std::move(grown);
        m_head = 0;
    }

    std::vector<T> m_slots;
    size_t m_head = 0;
    size_t m_count = 0;
};

}  // namespace VelmoraTools
