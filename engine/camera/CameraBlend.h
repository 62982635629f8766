#pragma once
// The blend a CameraBlender is running: from which pose, to which camera, how far in.
// The blender advances it; callers may read it, and may stretch or shorten it while it
// runs (SetDuration with SetTimeInBlend keeps or moves the point reached).
#include "engine/Ref.h"
#include "engine/camera/CameraBlendDefinition.h"
#include "engine/camera/CameraState.h"

namespace engine {

class VirtualCamera;

class CameraBlend {
public:
    bool IsBlending() const { return m_blending; }
    // The camera blended away from (null once destroyed) and the one blended to.
    VirtualCamera* From() const { return m_from.Get(); }
    VirtualCamera* To() const { return m_to.Get(); }
    const CameraBlendDefinition& Definition() const { return m_definition; }

    float Duration() const { return m_definition.duration; }
    // Zero or less ends the blend at the blender's next update.
    void SetDuration(float seconds) { m_definition.duration = seconds > 0.0f ? seconds : 0.0f; }
    double TimeInBlend() const { return m_timeInBlend; }
    void SetTimeInBlend(double seconds) { m_timeInBlend = seconds > 0.0 ? seconds : 0.0; }
    // 0..1 through the blend's duration; 1 when no blend runs.
    float Progress() const;
    // The eased share of the target pose in the blended one.
    float Weight() const { return m_definition.Weight(Progress()); }

    // The end poses as last read from the cameras, and the blended pose between them.
    const CameraState& FromState() const { return m_fromState; }
    const CameraState& ToState() const { return m_toState; }
    CameraState State() const { return CameraState::Blend(m_fromState, m_toState, Weight()); }

private:
    friend class CameraBlender;

    // `fromLive`: the from pose keeps following `from` while it stays live; otherwise
    // it is a still picture (the pose an interrupted blend had reached).
    void Start(VirtualCamera* from, VirtualCamera* to, const CameraState& fromState, bool fromLive,
               const CameraBlendDefinition& definition);
    // Re-reads the live end cameras.
    void RefreshStates();
    bool Finished() const;
    void Stop() { m_blending = false; }

    Ref<VirtualCamera> m_from;
    Ref<VirtualCamera> m_to;
    CameraState m_fromState;
    CameraState m_toState;
    CameraBlendDefinition m_definition;
    double m_timeInBlend = 0.0;
    bool m_fromLive = false;
    bool m_blending = false;
};

}  // namespace engine
