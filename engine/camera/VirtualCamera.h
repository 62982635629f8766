#pragma once
// A framing the real camera can take: where to sit (following a target, damped), what to
// look at (damped), how wide, and how to shake. The real camera's CameraBlender follows
// the live virtual camera of highest priority; a virtual camera is live while it is
// enabled on an active object. The camera blender system updates every live one each
// frame, after the components' late-frame hooks have moved their targets.
//
// The follow and look-at results are written to this object's own transform, so a
// virtual camera with neither target simply frames from wherever it was placed. The
// noise is added on top, in State() only, so it never feeds back into the damping.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/camera/CameraState.h"
#include "engine/camera/NoiseProfile.h"

namespace engine {

class CameraBlenderSystem;
class SceneObject;

class VirtualCamera : public Component {
public:
    // Follow: the transform sits at the target's position plus `followOffset` (in world
    // axes, or turned by the target's rotation when `followOffsetInTargetSpace`).
    Ref<SceneObject> follow;
    Vector3 followOffset{0.0f};
    bool followOffsetInTargetSpace = false;
    // Seconds to cover 99% of the way to a new follow position, per world axis; 0 is rigid.
    Vector3 followDamping{0.0f};

    // Look-at: the transform turns to face the target's position plus `lookAtOffset`.
    Ref<SceneObject> lookAt;
    Vector3 lookAtOffset{0.0f};
    float lookAtDamping = 0.0f;  // seconds to turn 99% of the way; 0 is rigid
    Vector3 worldUp = Vec3::Up;

    float fieldOfView = 60.0f;  // vertical, degrees

    NoiseProfile noise;
    float noiseAmplitudeGain = 1.0f;
    float noiseFrequencyGain = 1.0f;
    uint32_t noiseSeed = 0;

    // Damping and noise run on real time instead of game time (a camera that keeps
    // moving while the game is paused).
    bool ignoreTimeScale = false;

    VirtualCamera() = default;
    // Copies the authored fields; the copy starts unregistered at its own first update.
    VirtualCamera(const VirtualCamera& other);
    ~VirtualCamera() override;

    int Priority() const { return m_priority; }
    // Raising the priority also wins ties against cameras of the same priority.
    void SetPriority(int priority);
    // Wins ties from now on, as if just enabled.
    void Prioritize();
    bool IsLive() const { return IsActiveAndEnabled(); }
    // The same damping on every axis.
    void SetFollowDamping(float seconds) { followDamping = Vector3(seconds); }

    // The pose the blender reads: the transform's pose with the noise on top. Kept after
    // the camera stops being live, as it was last computed.
    const CameraState& State() const { return m_state; }
    // The next update jumps straight to the targets, without damping (after a teleport).
    void SnapToTargets() { m_snap = true; }
    // Advances damping and noise by `deltaSeconds`; the system calls this every frame.
    void UpdateState(double deltaSeconds);
    // Orders cameras of equal priority: the higher stamp was enabled or raised later.
    uint64_t PriorityStamp() const { return m_priorityStamp; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class CameraBlenderSystem;
    void Unregister();
    Vector3 DampedFollowPosition(const Vector3& current, const Vector3& desired, double deltaSeconds) const;

    int m_priority = 0;
    uint64_t m_priorityStamp = 0;
    CameraBlenderSystem* m_system = nullptr;
    CameraState m_state;
    double m_noiseTime = 0.0;
    bool m_snap = true;
};

}  // namespace engine
