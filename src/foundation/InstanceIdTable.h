#pragma once
// A flat hash table from object instance ids to 32-bit indices, for look-ups on hot
// paths (the pool finds a copy's record on every take and return). Open addressing
// with linear probing, power-of-two capacity, at most half full; entries are never
// removed (instance ids are never reused), so finding costs a multiply and a probe
// or two, and only an insertion that grows the table allocates.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace VelmoraTools {

class InstanceIdTable {
public:
    static constexpr uint32_t NOT_FOUND = std::numeric_limits<uint32_t>::max();

    uint32_t Find(uint64_t id) const {
        if (m_keys.empty()) return NOT_FOUND;
        for (size_t slot = SlotOf(id);; slot = (slot + 1) & m_mask) {
            if (m_keys[slot] == id) return m_values[slot];
            if (m_keys[slot] == EMPTY) return NOT_FOUND;
        }
    }

    // Adds or replaces the index stored for `id`.
    void Set(uint64_t id, uint32_t value) {
        if ((m_count + 1) * 2 > m_keys.size()) Grow();
        size_t slot = SlotOf(id);
        while (m_keys[slot] != EMPTY && m_keys[slot] != id) slot = (slot + 1) & m_mask;
        if (m_keys[slot] == EMPTY) ++m_count;
        m_keys[slot] = id;
        m_values[slot] = value;
    }

    size_t Count() const { return m_count; }

private:
    static constexpr uint64_t EMPTY = std::numeric_limits<uint64_t>::max();

    size_t SlotOf(uint64_t id) const {
        // Fibonacci hashing: consecutive ids spread over the whole table.
        return static_cast<size_t>((id * 0x9E3779B97F4A7C15ull) >> m_shift) & m_mask;
    }

    void Grow() {
        const std::vector<uint64_t> keys = std::move(m_keys);
        const std::vector<uint32_t> values = std::move(m_values);
        const size_t capacity = keys.empty() ? 64 : keys.size() * 2;
        m_keys.assign(capacity, EMPTY);
        m_values.assign(capacity, NOT_FOUND);
        m_mask = capacity - 1;
        m_shift = 64;
        for (size_t c = capacity; c > 1; c >>= 1) --m_shift;
        m_count = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] != EMPTY) Set(keys[i], values[i]);
        }
    }

    std::vector<uint64_t> m_keys;
    std::vector<uint32_t> m_values;
    size_t m_mask = 0;
    unsigned m_shift = 64;
    size_t m_count = 0;
};

}  // namespace VelmoraTools
