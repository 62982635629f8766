/*
 * Drives one camera from the virtual camera picked for it, cutting or blending when the pick
 * changes. UpdateBlender is the entry point: it hands a new pick to ChangeTo, else advances the
 * running blend, else follows the active camera. Each route ends in Apply, which remembers the
 * pose and writes it to the Transform and Camera. The remembered pose is what a later change
 * starts from if the active camera is gone.
 */
#include "engine/camera/CameraBlender.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/camera/CameraBlenderSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// A null camera, such as one already destroyed, matches only the wildcard.
bool NameMatches(const std::string& pattern, const VirtualCamera* camera) {
    if (pattern == CameraBlendOverride::ANY) return true;
    return camera != nullptr && camera->Owner().Name() == pattern;
}

}  // namespace

// Copies settings and event handlers only. The registration, active camera and running blend are
// not taken over, so the copy registers itself when enabled.
CameraBlender::CameraBlender(const CameraBlender& other)
    : Component(other),
      defaultBlend(other.defaultBlend),
      customBlends(other.customBlends),
      ignoreTimeScale(other.ignoreTimeScale),
      CameraActivated(other.CameraActivated),
      BlendStarted(other.BlendStarted),
      BlendFinished(other.BlendFinished) {}

CameraBlender::~CameraBlender() {
    Unregister();
}

void CameraBlender::OnEnable() {
    CameraBlenderSystem& system = CameraBlenderSystem::Of(GetWorld());
    m_system = &system;
    system.Register(*this);
}

void CameraBlender::OnDisable() {
    Unregister();
}

void CameraBlender::OnDestroy() {
    Unregister();
}

// Reached from disabling, destruction and the destructor; clearing m_system makes the repeated
// calls harmless.
void CameraBlender::Unregister() {
    if (m_system == nullptr) return;
    m_system->Unregister(*this);
    m_system = nullptr;
}

// Four passes from most to least specific, so precision beats list order; within a pass the first
// entry wins. Going from A to B, an entry "*" to "B" is chosen over "A" to "*", wherever they
// stand. The result refers into this component, so it holds only while customBlends is unchanged.
const CameraBlendDefinition& CameraBlender::BlendBetween(const VirtualCamera* from,
                                                         const VirtualCamera* to) const {
    const auto find = [this](auto&& matches) -> const CameraBlendDefinition* {
        for (const CameraBlendOverride& entry : customBlends) {
            if (matches(entry)) return &entry.blend;
        }
        return nullptr;
    };
    const auto exact = [&](const CameraBlendOverride& e) {
        return e.from != CameraBlendOverride::ANY && e.to != CameraBlendOverride::ANY &&
               NameMatches(e.from, from) && NameMatches(e.to, to);
    };
    const auto intoTarget = [&](const CameraBlendOverride& e) {
        return e.from == CameraBlendOverride::ANY && e.to != CameraBlendOverride::ANY &&
               NameMatches(e.to, to);
    };
    const auto outOfSource = [&](const CameraBlendOverride& e) {
        return e.from != CameraBlendOverride::ANY && e.to == CameraBlendOverride::ANY &&
               NameMatches(e.from, from);
    };
    const auto anyToAny = [](const CameraBlendOverride& e) {
        return e.from == CameraBlendOverride::ANY && e.to == CameraBlendOverride::ANY;
    };
    if (const CameraBlendDefinition* found = find(exact)) return *found;
    if (const CameraBlendDefinition* found = find(intoTarget)) return *found;
    if (const CameraBlendDefinition* found = find(outOfSource)) return *found;
    if (const CameraBlendDefinition* found = find(anyToAny)) return *found;
    return defaultBlend;
}

// The pose to leave from: the blended one in mid-blend, else the active camera's, else the last
// one applied.
CameraState CameraBlender::CurrentPose() {
    if (m_blend.IsBlending()) {
        m_blend.RefreshStates();
        return m_blend.State();
    }
    const VirtualCamera* active = m_active.Get();
    if (active != nullptr && active->IsLive()) return active->State();
    return m_state;
}

void CameraBlender::ChangeTo(VirtualCamera& next) {
    VirtualCamera* previous = m_active.Get();
    if (!m_hasState) {
        // Nothing was shown before: there is no pose to blend from.
        m_active = &next;
        m_blend.Stop();
        Apply(next.State());
        CameraActivated.Invoke(nullptr, &next);
        return;
    }
    const bool wasBlending = m_blend.IsBlending();
    // Read before m_active and m_blend change, because CurrentPose depends on both.
    const CameraState fromPose = CurrentPose();
    const CameraBlendDefinition& definition = BlendBetween(previous, &next);
    m_active = &next;
    if (definition.IsCut()) {
        m_blend.Stop();
        Apply(next.State());
        CameraActivated.Invoke(previous, &next);
        return;
    }
    if (definition.HasMissingCurve()) {
        Log::Warning("CameraBlender '{0}': the custom blend to '{1}' has no curve keys; blending linearly",
                     Owner().Name(), next.Owner().Name());
    }
    // An interrupted blend leaves a still picture to start from; otherwise the old
    // camera keeps framing its target while the picture leaves it.
    const bool fromLive = !wasBlending && previous != nullptr && previous->IsLive();
    m_blend.Start(previous, &next, fromPose, fromLive, definition);
    // The pose is applied before the events go out, so handlers see the camera already updated. A
    // blend starts at time 0; its first step in time comes with the next update.
    Apply(m_blend.State());
    CameraActivated.Invoke(previous, &next);
    BlendStarted.Invoke(previous, &next);
}

// A null `best` does not end anything: the active camera or running blend carries on.
void CameraBlender::UpdateBlender(VirtualCamera* best) {
    if (best != nullptr && best != m_active.Get()) {
        ChangeTo(*best);
        return;
    }
    if (m_blend.IsBlending()) {
        const Time& time = GetWorld().GetTime();
        const double delta = ignoreTimeScale ? time.RealDeltaTime() : time.DeltaTime();
        m_blend.SetTimeInBlend(m_blend.TimeInBlend() + delta);
        m_blend.RefreshStates();
        if (!m_blend.Finished()) {
            Apply(m_blend.State());
            return;
        }
        // Stopped before the event, so a handler finds no blend running, while From and To can
        // still be read. Applying the target state exactly removes any remainder the end tolerance
        // left.
        m_blend.Stop();
        Apply(m_blend.ToState());
        BlendFinished.Invoke(m_blend.From(), m_blend.To());
        return;
    }
    const VirtualCamera* active = m_active.Get();
    if (active != nullptr && active->IsLive()) Apply(active->State());
}

// Setters are called only for values that differ, so a still camera leaves its Transform and
// Camera untouched. Without a Camera component the pose is applied all the same.
void CameraBlender::Apply(const CameraState& state) {
    m_state = state;
    m_hasState = true;
    Transform& transform = GetTransform();
    if (transform.Position() != state.position || transform.Rotation() != state.rotation) {
        transform.SetPositionAndRotation(state.position, state.rotation);
    }
    if (Camera* camera = GetComponent<Camera>();
        camera != nullptr && camera->FieldOfView() != state.fieldOfView) {
        camera->SetFieldOfView(state.fieldOfView);
    }
}

}  // namespace engine
