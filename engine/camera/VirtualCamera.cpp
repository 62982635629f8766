/*
 * Computes a virtual camera's pose each frame and keeps its registration with the world's camera
 * system. Enabling registers the camera and takes the pose it was placed at; UpdateState then
 * moves it towards its follow target, turns it towards its look-at target and writes that to the
 * transform. The noise goes into the separate state that blenders read, so the next frame's
 * damping starts from the unshaken pose.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/camera/CameraBlenderSystem.h"
#include "engine/camera/Damping.h"

namespace engine {

// The registration, stamp, pose and noise time are deliberately left at their defaults: the copy
// is not in the system's list until it is enabled, and it gets its own stamp there.
VirtualCamera::VirtualCamera(const VirtualCamera& other)
    : Component(other),
      follow(other.follow),
      followOffset(other.followOffset),
      followOffsetInTargetSpace(other.followOffsetInTargetSpace),
      followDamping(other.followDamping),
      lookAt(other.lookAt),
      lookAtOffset(other.lookAtOffset),
      lookAtDamping(other.lookAtDamping),
      worldUp(other.worldUp),
      fieldOfView(other.fieldOfView),
      noise(other.noise),
      noiseAmplitudeGain(other.noiseAmplitudeGain),
      noiseFrequencyGain(other.noiseFrequencyGain),
      noiseSeed(other.noiseSeed),
      ignoreTimeScale(other.ignoreTimeScale),
      m_priority(other.m_priority) {}

VirtualCamera::~VirtualCamera() {
    Unregister();
}

void VirtualCamera::SetPriority(int priority) {
    // Only a raise renews the stamp. Going from 10 down to 5 keeps the old one, so the camera does
    // not win ties at 5 merely by arriving there.
    const bool raised = priority > m_priority;
    m_priority = priority;
    if (raised) Prioritize();
}

void VirtualCamera::Prioritize() {
    // Without a system there is no stamp to draw; registering on enable hands out a new one
    // anyway.
    if (m_system != nullptr) m_priorityStamp = m_system->NextPriorityStamp();
}

void VirtualCamera::OnEnable() {
    CameraBlenderSystem& system = CameraBlenderSystem::Of(GetWorld());
    m_system = &system;
    system.Register(*this);
    // Until the first update the state is the pose the camera was placed at.
    const Transform& transform = GetTransform();
    m_state.position = transform.Position();
    m_state.rotation = transform.Rotation();
    m_state.fieldOfView = Clamp(fieldOfView, 1.0f, 179.0f);
    // Targets may have moved far while the camera was disabled, so the first update jumps to them
    // instead of gliding over.
    m_snap = true;
}

void VirtualCamera::OnDisable() {
    Unregister();
}

void VirtualCamera::OnDestroy() {
    Unregister();
}

// Reached from disable, destroy and the destructor; clearing the pointer makes the later calls do
// nothing. The system holds plain pointers, so a camera must leave its lists before it dies.
void VirtualCamera::Unregister() {
    if (m_system == nullptr) return;
    m_system->Unregister(*this);
    m_system = nullptr;
}

Vector3 VirtualCamera::DampedFollowPosition(const Vector3& current, const Vector3& desired,
                                            double deltaSeconds) const {
    Vector3 result = desired;
    for (int axis = 0; axis < 3; ++axis) {
        // With a damping of 1 second and a step of 0.5, the share is 0.9: an axis going from 0 to
        // 10 reaches 9, then 9.9. An axis with zero damping arrives at once, even on a step of
        // zero length.
        const float share = DampingFraction(followDamping[axis], deltaSeconds);
        result[axis] = current[axis] + (desired[axis] - current[axis]) * share;
    }
    return result;
}

void VirtualCamera::UpdateState(double deltaSeconds) {
    Transform& transform = GetTransform();
    const Vector3 placedPosition = transform.Position();
    const Quaternion placedRotation = transform.Rotation();
    Vector3 position = placedPosition;
    Quaternion rotation = placedRotation;
    const bool snap = m_snap;
    // The request is used up by this update even if neither target is set.
    m_snap = false;

    if (SceneObject* target = follow.Get()) {
        const Transform& targetTransform = target->GetTransform();
        const Vector3 offset =
            followOffsetInTargetSpace ? targetTransform.Rotation() * followOffset : followOffset;
        const Vector3 desired = targetTransform.Position() + offset;
        position = snap ? desired : DampedFollowPosition(position, desired, deltaSeconds);
    }
    // Look-at comes after follow because it aims from the position just reached; aiming from the
    // old one would leave the view behind a moving camera.
    if (SceneObject* target = lookAt.Get()) {
        const Vector3 toAim = target->GetTransform().Position() + lookAtOffset - position;
        // Standing on the aim point leaves no direction to face: keep the current one.
        if (SqrMagnitude(toAim) > EPSILON * EPSILON) {
            const Quaternion desired = LookRotation(toAim, worldUp);
            rotation =
                snap ? desired : Slerp(rotation, desired, DampingFraction(lookAtDamping, deltaSeconds));
        }
    }
    // A camera at rest leaves its transform alone, so nothing downstream sees it moved.
    if (position != placedPosition || rotation != placedRotation)
        transform.SetPositionAndRotation(position, rotation);

    // A paused clock freezes the shake at its current offset rather than removing it.
    if (deltaSeconds > 0.0) m_noiseTime += deltaSeconds;
    m_state.position = position;
    m_state.rotation = rotation;
    // The real camera refuses a field of view outside 0..180 degrees.
    m_state.fieldOfView = Clamp(fieldOfView, 1.0f, 179.0f);
    if (!noise.IsSilent()) {
        const NoiseOffset shake =
            noise.Sample(m_noiseTime, noiseSeed, noiseAmplitudeGain, noiseFrequencyGain);
        // The shake is in the camera's own frame: x sways sideways whatever way it faces.
        m_state.position += rotation * shake.position;
        // Multiplying the shake on the right applies it in the camera's own axes. Normalizing
        // keeps rounding from leaving a rotation that is not of unit length.
        m_state.rotation = glm::normalize(rotation * shake.Rotation());
    }
}

}  // namespace engine
