/*
 * Turns a shake's settings and the current time into an offset and rotation matrix. Begin stamps
 * the start time and draws a random seed per axis; Matrix then scales noise at the seeded time by
 * an envelope driven by Progress. Begin and Stop rewrite the shake's own duration, smoothing and
 * loop flag, so a looping shake runs on until Stop turns it into a timed fade-out. Begin must come
 * before sampling, since Progress measures from its start time.
 */
#include "camera/Shake.h"

#include <cmath>

#include "camera/CameraManager.h"
#include "camera/PerlinNoise.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace VelmoraTools::Cameras {
namespace {

double CurrentGameTime(double fallback) {
    const engine::World* world = engine::World::Current();
    return world != nullptr ? world->GetTime().GameTime() : fallback;
}

// Spherical interpolation of vectors: the direction turns, the length goes linearly.
// With a zero end there is no direction to turn, so it is a plain lerp.
engine::Vector3 SlerpVector(const engine::Vector3& from, const engine::Vector3& to, float t) {
    t = engine::Clamp01(t);
    const float fromLength = engine::Magnitude(from);
    const float toLength = engine::Magnitude(to);
    // Envelope always passes one zero end, so its calls all leave here and its extents simply
    // scale.
    if (fromLength < engine::EPSILON || toLength < engine::EPSILON) return engine::Lerp(from, to, t);
    const engine::Vector3 fromDirection = from / fromLength;
    const engine::Vector3 toDirection = to / toLength;
    const float cosine = engine::Clamp(glm::dot(fromDirection, toDirection), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    const float length = engine::LerpUnclamped(fromLength, toLength, t);
    if (angle < 1e-4f) return engine::Lerp(from, to, t);  // same direction: nothing to turn
    const float sine = std::sin(angle);
    const engine::Vector3 direction =
        (std::sin((1.0f - t) * angle) / sine) * fromDirection + (std::sin(t * angle) / sine) * toDirection;
    return engine::Normalized(direction) * length;
}

}  // namespace

Shake Shake::Create(SmoothTypes smooth, NoiseTypes noise, const engine::Vector3& moveExtent,
                    const engine::Vector3& rotateExtent, float speed) {
    // The zero duration does not last: Begin gives every looping shake TRANSITION_DURATION.
    Shake shake = Create(smooth, noise, moveExtent, rotateExtent, speed, 0.0f);
    shake.loop = true;
    return shake;
}

Shake Shake::Create(SmoothTypes smooth, NoiseTypes noise, const engine::Vector3& moveExtent,
                    const engine::Vector3& rotateExtent, float speed, float duration) {
    Shake shake;
    shake.smooth = smooth;
    shake.noise = noise;
    shake.moveExtent = moveExtent;
    shake.rotateExtent = rotateExtent;
    shake.speed = speed;
    shake.duration = duration;
    shake.loop = false;
    return shake;
}

std::shared_ptr<Shake> Shake::Play() const {
    CameraManager* manager = CameraManager::Instance();
    if (manager == nullptr) {
        engine::Log::Error("[Shake] No camera manager to play the shake on; skipped");
        return nullptr;
    }
    return manager->ShakePlay(*this);
}

void Shake::Begin(double now) {
    startTime = now;
    engine::Random& random = engine::Random::Shared();
    seed = {random.Range(0.0f, SEED_RANGE), random.Range(0.0f, SEED_RANGE), random.Range(0.0f, SEED_RANGE)};
    // A loop has no end to ease towards, so easing out is removed and left to Stop: EaseInOut
    // keeps just its rise and EaseOut becomes Constant. After the rise Progress stays clamped at
    // 1, which holds the full extent.
    if (loop) {
        duration = TRANSITION_DURATION;
        if (smooth == SmoothTypes::EaseInOut)
            smooth = SmoothTypes::EaseIn;
        else if (smooth == SmoothTypes::EaseOut)
            smooth = SmoothTypes::Constant;
    }
}

void Shake::Stop(bool immediate) {
    Stop(immediate, CurrentGameTime(startTime));
}

void Shake::Stop(bool immediate, double now) {
    // A one-shot no longer than the fade is left to finish by itself. The same test makes a second
    // Stop do nothing, as the first leaves exactly this state, so the fade is not restarted.
    if (!loop && !(duration > TRANSITION_DURATION)) return;
    loop = false;
    smooth = SmoothTypes::EaseOut;
    duration = TRANSITION_DURATION;
    // Backdating the start by the whole fade puts Progress at 1, where the EaseOut envelope is
    // zero.
    startTime = immediate ? now - TRANSITION_DURATION : now;
}

float Shake::Progress(double now) const {
    // A zero-length envelope is over as soon as it starts.
    const double share = duration > 0.0f ? (now - startTime) / duration : 1.0;
    const double clamped = share < 0.0 ? 0.0 : (share > 1.0 ? 1.0 : share);
    // A quarter sine wave rises fast and settles slowly: a share of 0.5 already gives about 0.71.
    return static_cast<float>(std::sin(clamped * engine::PI * 0.5));
}

float Shake::Progress() const {
    return Progress(CurrentGameTime(startTime));
}

engine::Vector3 Shake::Envelope(const engine::Vector3& extent, double now) const {
    const float progress = Progress(now);
    const engine::Vector3 zero{0.0f};
    switch (smooth) {
        case SmoothTypes::Constant:
            return extent;
        case SmoothTypes::EaseIn:
            return SlerpVector(zero, extent, progress);
        case SmoothTypes::EaseOut:
            return SlerpVector(extent, zero, progress);
        case SmoothTypes::EaseInOut:
            // Both branches give half the extent at progress 0.5, so they join without a jump;
            // because of the sine, that falls at a third of the duration.
            return progress < 0.5f ? SlerpVector(zero, extent, progress)
                                   : SlerpVector(extent, zero, progress);
    }
    return extent;
}

engine::Vector3 Shake::Noise(const engine::Vector3& coordinates, const engine::Vector3& amplitude) const {
    engine::Vector3 result{0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        const float c = coordinates[axis];
        // Noise in 0..1 is recentred to plus or minus the amplitude: a sample of 0.75 at amplitude
        // 2 gives 2 * 2 * 0.25 = 1.
        result[axis] = noise == NoiseTypes::Sin ? amplitude[axis] * std::sin(c)
                                                : 2.0f * amplitude[axis] * (PerlinNoise::Sample(c, c) - 0.5f);
    }
    return result;
}

engine::Matrix4 Shake::Matrix(double now) const {
    // Seeds are up to a thousand seconds in: add in double before the noise takes floats.
    const engine::Vector3 coordinates{static_cast<float>(speed * (now + seed.x)),
                                      static_cast<float>(speed * (now + seed.y)),
                                      static_cast<float>(speed * (now + seed.z))};
    const engine::Vector3 zero{0.0f};
    // Offset and rotation share the coordinates, so movement along an axis and the turn about it
    // follow the same noise.
    const engine::Vector3 offset = moveExtent == zero ? zero : Noise(coordinates, Envelope(moveExtent, now));
    const engine::Quaternion rotation = rotateExtent == zero
                                            ? engine::IDENTITY_ROTATION
                                            : engine::Euler(Noise(coordinates, Envelope(rotateExtent, now)));
    return engine::TRS(offset, rotation, engine::Vec3::One);
}

}  // namespace VelmoraTools::Cameras
