#pragma once
// The mark a component puts on a field or method it wants in the inspector, with the
// hints that choose and shape its editor. Unset values are 0.
#include <cstdint>
#include <string>

namespace Tessiv {

struct IntRange {
    int32_t min = 0;
    int32_t max = 0;
};

struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

struct Command {
    Command() = default;
    explicit Command(std::string text) : description(std::move(text)) {}
    explicit Command(const char* text) : description(text) {}
    explicit Command(int32_t step) : stepInt(step) {}
    Command(int32_t min, int32_t max) : rangeInt{min, max} {}
    explicit Command(float step) : stepFloat(step) {}
    Command(float min, float max) : rangeFloat{min, max} {}

    std::string description;
    int32_t stepInt = 0;
    IntRange rangeInt;
    float stepFloat = 0.0f;
    FloatRange rangeFloat;
};

// A range counts as set unless both ends are (nearly) zero.
inline bool IsSet(float min, float max) {
    return min * min + max * max >= 1e-10f;
}
inline bool IsSet(const IntRange& range) {
    return IsSet(static_cast<float>(range.min), static_cast<float>(range.max));
}
inline bool IsSet(const FloatRange& range) {
    return IsSet(range.min, range.max);
}

}  // namespace Tessiv
