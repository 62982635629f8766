#pragma once
// Drives the real camera on its object from the virtual cameras: it follows the live
// virtual camera of highest priority (on equal priority, the one enabled or raised most
// recently) and, when that changes, blends position, rotation and field of view from the
// pose the real camera had to the new camera's pose. A change in the middle of a blend
// starts the new one from the blended pose reached, so the picture never jumps.
//
// The frame of a change shows the pose blended from (the new camera's, on a cut); each
// later frame adds its length in game or real seconds to the blend. With no live virtual camera the real
// camera holds its pose, or finishes the blend it was running towards the last pose of
// the camera that went away.
//
// Events, after the frame's pose is written, each with (from, to) where `from` is null
// for the very first camera or one that was destroyed:
//   CameraActivated  on every change of the camera followed, cuts included;
//   BlendStarted     when a change blends (not on cuts);
//   BlendFinished    when a blend reaches its end (not when a new change cuts it short).
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraBlendDefinition.h"
#include "engine/camera/CameraBlendOverride.h"
#include "engine/camera/CameraState.h"

namespace engine {

class CameraBlenderSystem;
class VirtualCamera;

class CameraBlender : public Component {
public:
    CameraBlendDefinition defaultBlend;
    // Looked up on every change: the pair by name first, then (ANY, to), then (from, ANY).
    std::vector<CameraBlendOverride> customBlends;
    // Blends on real time: they go on while the game is paused or slowed.
    bool ignoreTimeScale = false;

    Event<VirtualCamera*, VirtualCamera*> CameraActivated;
    Event<VirtualCamera*, VirtualCamera*> BlendStarted;
    Event<VirtualCamera*, VirtualCamera*> BlendFinished;

    CameraBlender() = default;
    // Copies the authored fields and the listeners; the copy starts without a camera.
    CameraBlender(const CameraBlender& other);
    ~CameraBlender() override;

    // The virtual camera followed (or blended to); null before the first one.
    VirtualCamera* ActiveCamera() const { return m_active.Get(); }
    bool IsBlending() const { return m_blend.IsBlending(); }
    const CameraBlend& ActiveBlend() const { return m_blend; }
    CameraBlend& ActiveBlend() { return m_blend; }
    // The pose written to the real camera last.
    const CameraState& State() const { return m_state; }
    bool HasState() const { return m_hasState; }

    // The blend a change from `from` to `to` would use.
    const CameraBlendDefinition& BlendBetween(const VirtualCamera* from, const VirtualCamera* to) const;

    // One frame: `best` is the live virtual camera of highest priority (or null). The
    // time step comes from the clock this blender runs on. The system calls it.
    void UpdateBlender(VirtualCamera* best);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unregister();
    void ChangeTo(VirtualCamera& next);
    // What the real camera would show now, with the end cameras read afresh.
    CameraState CurrentPose();
    void Apply(const CameraState& state);

    CameraBlenderSystem* m_system = nullptr;
    Ref<VirtualCamera> m_active;
    CameraBlend m_blend;
    CameraState m_state;
    bool m_hasState = false;
};

}  // namespace engine
