#pragma once
// Key-framed animation of a character: per bone (named by its '/'-separated path
// from the animated root) local position, rotation and scale tracks; float tracks
// that drive a blend-shape weight or a material float of the renderer at a path;
// and named events at clip times. Clips are plain data shared by every animator
// that plays them; sampling reads them and allocates nothing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class WrapMode { Once, Loop };
// Between two keys: a straight blend, or holding the earlier key until the next.
enum class KeyInterpolation { Linear, Step };

template <class T>
struct ClipKey {
    float time = 0.0f;
    T value{};
};

// Keys kept sorted by time; sampling before the first key reads the first, after the
// last reads the last.
template <class T>
struct KeyTrack {
    std::vector<ClipKey<T>> keys;
    KeyInterpolation interpolation = KeyInterpolation::Linear;

    bool Empty() const { return keys.empty(); }
    void Add(float time, const T& value);
};

struct BoneTracks {
    std::string path;
    KeyTrack<Vector3> position;
    KeyTrack<Quaternion> rotation;
    KeyTrack<Vector3> scale;
};

enum class FloatTarget { BlendShape, MaterialFloat };

struct FloatTrack {
    std::string path;
    FloatTarget target = FloatTarget::BlendShape;
    // The shape name, or the material property name.
    std::string property;
    KeyTrack<float> curve;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string name;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // The authored length, or the last key's or event's time when none was set.
    float Length() const;
    void SetLength(float seconds);
    WrapMode GetWrapMode() const { return m_wrapMode; }
    void SetWrapMode(WrapMode mode) { m_wrapMode = mode; }

    // Building in code; each returns the clip so calls chain. Keys may come in any order.
    AnimationClip& AddPositionKey(std::string_view path, float time, const Vector3& position);
    AnimationClip& AddRotationKey(std::string_view path, float time, const Quaternion& rotation);
    // Euler angles in degrees, as Euler() reads them.
    AnimationClip& AddEulerKey(std::string_view path, float time, const Vector3& degrees);
    AnimationClip& AddScaleKey(std::string_view path, float time, const Vector3& scale);
    AnimationClip& AddBlendShapeKey(std::string_view path, std::string_view shape, float time, float weight);
    AnimationClip& AddMaterialFloatKey(std::string_view path, std::string_view property, float time,
                                       float value);
    AnimationClip& AddEvent(float time, std::string name);
    // The tracks of a bone or float target, made on first use (for interpolation settings).
    BoneTracks& Bone(std::string_view path);
    FloatTrack& Float(std::string_view path, FloatTarget target, std::string_view property);

    const std::vector<BoneTracks>& Bones() const { return m_bones; }
    const std::vector<FloatTrack>& Floats() const { return m_floats; }
    // Sorted by time.
    const std::vector<AnimationEvent>& Events() const { return m_events; }

    // Clip-local time of a play time: wrapped for a loop, held at the ends otherwise.
    float LocalTime(double playTime, bool loop) const;

    static Vector3 Sample(const KeyTrack<Vector3>& track, float time);
    // Takes the short way between keys, whichever sign the stored quaternions have.
    static Quaternion Sample(const KeyTrack<Quaternion>& track, float time);
    static float Sample(const KeyTrack<float>& track, float time);

private:
    std::string m_name;
    float m_length = -1.0f;  // below zero: from the keys
    WrapMode m_wrapMode = WrapMode::Loop;
    std::vector<BoneTracks> m_bones;
    std::vector<FloatTrack> m_floats;
    std::vector<AnimationEvent> m_events;
};

// The blend both sampling and layering use: shortest-path spherical, normalised.
Quaternion BlendRotation(const Quaternion& from, const Quaternion& to, float t);

}  // namespace engine
