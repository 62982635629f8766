/*
 * Evaluates a gradient whose colour and alpha keys are two independent lists. SetKeys brings both
 * into time order, which the binary searches in Sample rely on, and Evaluate samples each list at
 * the same time and joins the results.
 */
#include "engine/Gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Shared by the colour and alpha channels: a key type with `time` and a value getter.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    if (mode == GradientMode::Fixed) {
        // Fixed mode takes the first key at or after `time`: with keys at 0.25 and 0.75, time 0.5
        // gives the value of the key at 0.75.
        const auto at = std::lower_bound(keys.begin(), keys.end(), time,
                                         [](const Key& key, float t) { return key.time < t; });
        return get(*at);
    }
    // The end checks above guarantee a key on both sides. `next` lies strictly after `time`, so
    // the division below is never by zero, even with duplicate key times. Between keys at 0.25 and
    // 0.75, time 0.5 gives s = 0.5.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key& key) { return t < key.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float s = (time - a.time) / (b.time - a.time);
    return get(a) + (get(b) - get(a)) * s;
}

template <class Key>
void Normalize(std::vector<Key>& keys) {
    // A NaN time would break the ordering that the sort needs, so it becomes 0.
    for (Key& key : keys) key.time = std::isnan(key.time) ? 0.0f : Clamp01(key.time);
    // Stable, so keys that share a time keep the order they were given in, which decides the
    // values on either side of a hard step.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient()
    : _colorKeys{{Colors::White, 0.0f}, {Colors::White, 1.0f}}, _alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode mode)
    : _mode(mode) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    Normalize(colorKeys);
    Normalize(alphaKeys);
    // Opacity comes from the alpha keys alone.
    for (GradientColorKey& key : colorKeys) key.color.a = 1.0f;
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    const float t = std::isnan(time) ? 0.0f : Clamp01(time);
    const Vector3 rgb = Sample(_colorKeys, t, _mode, Vector3{1.0f, 1.0f, 1.0f},
                               [](const GradientColorKey& key) { return Vector3{key.color}; });
    const float alpha =
        Sample(_alphaKeys, t, _mode, 1.0f, [](const GradientAlphaKey& key) { return key.alpha; });
    return Color{rgb, alpha};
}

}  // namespace engine
