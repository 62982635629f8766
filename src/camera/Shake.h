#pragma once
// A procedural shake of the real camera's view: noise-driven offsets and turns under an
// envelope. The authored asset is never played itself: the manager plays a copy, which
// gets its start time and its own random seed. A looping shake fades in over a second
// and runs until stopped; stopping fades any shake out over a second.
#include <cstdint>
#include <memory>

#include "engine/Math.h"

namespace engine {
class World;
}

namespace VelmoraTools::Cameras {

enum class SmoothTypes : int32_t { Constant = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };
enum class NoiseTypes : int32_t { Perlin = 0, Sin = 1 };

class Shake {
public:
    static constexpr float TRANSITION_DURATION = 1.0f;  // seconds of a looping shake's fades
    static constexpr float SEED_RANGE = 1000.0f;

    // Authored.
    SmoothTypes smooth = SmoothTypes::EaseOut;
    NoiseTypes noise = NoiseTypes::Perlin;
    engine::Vector3 moveExtent{0.0f};    // units per axis, in the camera's frame
    engine::Vector3 rotateExtent{0.0f};  // Euler degrees per axis
    float speed = 1.0f;                  // multiplies time in the noise
    bool loop = false;
    float duration = 1.0f;  // seconds of a finite shake's envelope

    // Set when played.
    engine::Vector3 seed{0.0f};
    double startTime = 0.0;  // game seconds

    // A looping shake (its duration is 0 until played).
    static Shake Create(SmoothTypes smooth, NoiseTypes noise, const engine::Vector3& moveExtent,
                        const engine::Vector3& rotateExtent, float speed);
    static Shake Create(SmoothTypes smooth, NoiseTypes noise, const engine::Vector3& moveExtent,
                        const engine::Vector3& rotateExtent, float speed, float duration);

    // The manager's ShakePlay of this asset; null without a manager.
    std::shared_ptr<Shake> Play() const;
    // Starts this copy at `now`: seed, start time, and a looping shake's fade-in.
    void Begin(double now);
    // Fades a looping shake, or a finite one longer than a second, out over one second
    // (over at the next frame when `immediate`). Shorter ones are left to run out.
    void Stop(bool immediate);
    void Stop(bool immediate, double now);

    // Ease-out sine from 0 to 1 over the duration.
    float Progress(double now) const;
    float Progress() const;
    bool IsDone(double now) const { return !loop && Progress(now) >= 1.0f; }
    bool IsDone() const { return !loop && Progress() >= 1.0f; }

    // `extent` scaled by the envelope at `now`.
    engine::Vector3 Envelope(const engine::Vector3& extent, double now) const;
    // Translation by the noise offset, then the noise turn, at `now`.
    engine::Matrix4 Matrix(double now) const;

private:
    engine::Vector3 Noise(const engine::Vector3& coordinates, const engine::Vector3& amplitude) const;
};

}  // namespace VelmoraTools::Cameras
