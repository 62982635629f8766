/*
 * Builds, edits and evaluates a curve held as one list of keys. The factories and the constructor
 * all fill that list through SetKeys, while single edits go through AddKey, MoveKey and RemoveKey.
 * Each of them leaves the times finite, ascending and distinct, because Evaluate finds its segment
 * by binary search and divides by the gap between two neighbouring keys.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>

namespace engine {

namespace {

bool EarlierThan(const Keyframe& key, float time) {
    return key.time < time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // A zero-length ramp is an instant jump: only the end value is left.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueEnd, 0.0f, 0.0f}});
    // With both inner tangents equal to this slope the cubic becomes a straight line: from (0, 0)
    // to (2, 10) the slope is 5, and time 1 gives 5.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {Keyframe{timeStart, valueStart, 0.0f, slope}, Keyframe{timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueEnd, 0.0f, 0.0f}});
    // Flat tangents reduce the cubic to 3s² - 2s³, so from 0 to 1 a quarter of the time gives
    // 0.15625.
    return AnimationCurve(
        {Keyframe{timeStart, valueStart, 0.0f, 0.0f}, Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, value, 0.0f, 0.0f}});
    return AnimationCurve({Keyframe{timeStart, value, 0.0f, 0.0f}, Keyframe{timeEnd, value, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    // NaN fails both range checks below, and the search would then return the end iterator, which
    // must not be dereferenced.
    if (std::isnan(time)) return _keys.front().value;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;

    // First key strictly after `time`; the one before it starts the segment.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // Must come before the blend, where an infinite tangent would give infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;

    const float duration = b.time - a.time;
    const float s = (time - a.time) / duration;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time but s runs from 0 to 1, hence the factor `duration`.
    return h00 * a.value + h10 * a.outTangent * duration + h01 * b.value + h11 * b.inTangent * duration;
}

int AnimationCurve::AddKey(float time, float value) {
    return AddKey(Keyframe{time, value, 0.0f, 0.0f});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return -1;
    const auto at = std::lower_bound(_keys.begin(), _keys.end(), key.time, EarlierThan);
    // The search stops at the first key not earlier than the new one, so a duplicate can only be
    // here.
    if (at != _keys.end() && at->time == key.time) return -1;
    const auto index = at - _keys.begin();
    _keys.insert(at, key);
    return static_cast<int>(index);
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= Length() || !std::isfinite(key.time)) return -1;
    // The old key is taken out first so that the new one may reuse its time. With times 0, 1, 2,
    // moving index 0 to time 1.5 returns 1. If AddKey refuses, the old key goes back to its place.
    const Keyframe previous = _keys[index];
    _keys.erase(_keys.begin() + index);
    const int placed = AddKey(key);
    if (placed < 0) _keys.insert(_keys.begin() + index, previous);
    return placed;
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) {
        Log::Error("AnimationCurve.RemoveKey: index {0} is out of range (0..{1})", index, Length() - 1);
        return;
    }
    _keys.erase(_keys.begin() + index);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    _keys.clear();
    // Non-finite times go first: NaN would break the ordering the sort relies on.
    const auto finiteEnd = std::remove_if(keys.begin(), keys.end(),
                                          [](const Keyframe& key) { return !std::isfinite(key.time); });
    if (finiteEnd != keys.end()) {
        Log::Error("AnimationCurve: {0} key(s) with a non-finite time skipped", keys.end() - finiteEnd);
        keys.erase(finiteEnd, keys.end());
    }
    // Stability keeps keys with equal times in the order given, so the loop below keeps the first
    // of them.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    for (const Keyframe& key : keys) {
        if (!_keys.empty() && _keys.back().time == key.time) {
            Log::Error("AnimationCurve: two keys at time {0}; the later one is skipped", key.time);
        } else {
            _keys.push_back(key);
        }
    }
}

}  // namespace engine
