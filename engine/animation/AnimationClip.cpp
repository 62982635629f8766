/*
 * Builds key-framed clips and reads them back at a given time. The adders find or make the track
 * for a path and insert the key in time order, which the binary search in Locate and the last-key
 * reads in Length rely on. On playback LocalTime turns a play time into a clip time, and Sample
 * has Locate pick a key and a blend factor, then mixes that key with its successor.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Index of the last key at or before `time` (0 before the first), and the blend
// towards the next key.
template <class T>
std::pair<size_t, float> Locate(const KeyTrack<T>& track, float time) {
    // Needs at least one key, since the index returned is used at once; each Sample handles the
    // empty track before calling.
    const auto& keys = track.keys;
    // Finds the first key strictly later than `time`, so a key exactly at `time` counts as
    // reached. With keys at 0, 1 and 3, time 1.5 finds the key at 3, giving index 1 and blend 0.5
    // / 2 = 0.25.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const ClipKey<T>& key) { return t < key.time; });
    if (after == keys.begin()) return {0, 0.0f};
    if (after == keys.end()) return {keys.size() - 1, 0.0f};
    const size_t index = static_cast<size_t>(after - keys.begin()) - 1;
    if (track.interpolation == KeyInterpolation::Step) return {index, 0.0f};
    const float span = keys[index + 1].time - keys[index].time;
    const float t = span > 0.0f ? (time - keys[index].time) / span : 1.0f;
    return {index, std::clamp(t, 0.0f, 1.0f)};
}

}  // namespace

template <class T>
void KeyTrack<T>::Add(float time, const T& value) {
    // The search lands just past a key of equal time, so only the key before `at` can be a
    // duplicate.
    auto at = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const ClipKey<T>& key) { return t < key.time; });
    // A second key at the same time replaces the first.
    if (at != keys.begin() && (at - 1)->time == time) {
        (at - 1)->value = value;
        return;
    }
    keys.insert(at, ClipKey<T>{time, value});
}

// Add is defined in this source file, so other files can link only to the types instantiated here;
// a track of a new value type needs its own line.
template struct KeyTrack<Vector3>;
template struct KeyTrack<Quaternion>;
template struct KeyTrack<float>;

Quaternion BlendRotation(const Quaternion& from, const Quaternion& to, float t) {
    // q and -q are the same rotation; blending towards the one in the same
    // hemisphere is the short way round.
    const Quaternion target = glm::dot(from, to) < 0.0f ? -to : to;
    // For nearly equal rotations glm::slerp falls back to a linear blend, whose result is slightly
    // off unit length.
    return glm::normalize(glm::slerp(from, target, t));
}

float AnimationClip::Length() const {
    // A set length wins even when keys lie beyond it, and zero counts as set. Otherwise the tracks
    // are scanned on each call, so keys added later lengthen the clip.
    if (m_length >= 0.0f) return m_length;
    float last = 0.0f;
    for (const BoneTracks& bone : m_bones) {
        if (!bone.position.Empty()) last = std::max(last, bone.position.keys.back().time);
        if (!bone.rotation.Empty()) last = std::max(last, bone.rotation.keys.back().time);
        if (!bone.scale.Empty()) last = std::max(last, bone.scale.keys.back().time);
    }
    for (const FloatTrack& track : m_floats) {
        if (!track.curve.Empty()) last = std::max(last, track.curve.keys.back().time);
    }
    if (!m_events.empty()) last = std::max(last, m_events.back().time);
    return last;
}

void AnimationClip::SetLength(float seconds) {
    // NaN or infinity goes back to the length taken from the keys, while a finite negative value
    // becomes a set length of zero.
    m_length = std::isfinite(seconds) ? std::max(seconds, 0.0f) : -1.0f;
}

// The reference points into a vector: making another bone may move the elements, so don't hold it
// across calls that can add one. Float has the same limit.
BoneTracks& AnimationClip::Bone(std::string_view path) {
    for (BoneTracks& bone : m_bones) {
        if (bone.path == path) return bone;
    }
    m_bones.push_back(BoneTracks{.path = std::string(path)});
    return m_bones.back();
}

FloatTrack& AnimationClip::Float(std::string_view path, FloatTarget target, std::string_view property) {
    for (FloatTrack& track : m_floats) {
        // The target is part of the match, so a blend shape and a material float of the same name
        // on one path get separate tracks.
        if (track.path == path && track.target == target && track.property == property) return track;
    }
    m_floats.push_back(
        FloatTrack{.path = std::string(path), .target = target, .property = std::string(property)});
    return m_floats.back();
}

AnimationClip& AnimationClip::AddPositionKey(std::string_view path, float time, const Vector3& position) {
    Bone(path).position.Add(time, position);
    return *this;
}

AnimationClip& AnimationClip::AddRotationKey(std::string_view path, float time, const Quaternion& rotation) {
    Bone(path).rotation.Add(time, glm::normalize(rotation));
    return *this;
}

AnimationClip& AnimationClip::AddEulerKey(std::string_view path, float time, const Vector3& degrees) {
    return AddRotationKey(path, time, Euler(degrees));
}

AnimationClip& AnimationClip::AddScaleKey(std::string_view path, float time, const Vector3& scale) {
    Bone(path).scale.Add(time, scale);
    return *this;
}

AnimationClip& AnimationClip::AddBlendShapeKey(std::string_view path, std::string_view shape, float time,
                                               float weight) {
    Float(path, FloatTarget::BlendShape, shape).curve.Add(time, weight);
    return *this;
}

AnimationClip& AnimationClip::AddMaterialFloatKey(std::string_view path, std::string_view property,
                                                  float time, float value) {
    Float(path, FloatTarget::MaterialFloat, property).curve.Add(time, value);
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name) {
    // Events at equal times are all kept, in the order they were added, unlike keys.
    auto at = std::upper_bound(m_events.begin(), m_events.end(), time,
                               [](float t, const AnimationEvent& event) { return t < event.time; });
    m_events.insert(at, AnimationEvent{time, std::move(name)});
    return *this;
}

float AnimationClip::LocalTime(double playTime, bool loop) const {
    const double length = Length();
    // Also keeps the division below away from a zero length.
    if (length <= 0.0) return 0.0f;
    if (!loop) return static_cast<float>(std::clamp(playTime, 0.0, length));
    // floor, unlike truncation, wraps negative times forwards: with length 2, play time 5 gives 1
    // and -0.5 gives 1.5. A play time of exactly 2 gives 0 here, but stays 2 when not looping.
    const double wrapped = playTime - std::floor(playTime / length) * length;
    return static_cast<float>(std::clamp(wrapped, 0.0, length));
}

Vector3 AnimationClip::Sample(const KeyTrack<Vector3>& track, float time) {
    // Scale tracks read zero here too, so a caller that wants another default must test Empty()
    // first.
    if (track.keys.empty()) return Vec3::Zero;
    const auto [index, t] = Locate(track, time);
    // Past the last key Locate returns a blend of zero, and leaving here avoids reading a key at
    // index + 1 that doesn't exist. The other two overloads rely on the same check.
    if (t <= 0.0f) return track.keys[index].value;
    return glm::mix(track.keys[index].value, track.keys[index + 1].value, t);
}

Quaternion AnimationClip::Sample(const KeyTrack<Quaternion>& track, float time) {
    if (track.keys.empty()) return IDENTITY_ROTATION;
    const auto [index, t] = Locate(track, time);
    if (t <= 0.0f) return track.keys[index].value;
    return BlendRotation(track.keys[index].value, track.keys[index + 1].value, t);
}

float AnimationClip::Sample(const KeyTrack<float>& track, float time) {
    if (track.keys.empty()) return 0.0f;
    const auto [index, t] = Locate(track, time);
    if (t <= 0.0f) return track.keys[index].value;
    return track.keys[index].value + (track.keys[index + 1].value - track.keys[index].value) * t;
}

}  // namespace engine
