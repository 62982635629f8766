#pragma once
// How the camera manager goes from one managed camera to the next: a blend time and a
// style (or a curve) handed to the real camera's blender, and a callback when the blend
// is over. The authored asset is never played itself: the manager plays a copy, which
// then carries the cameras, the callback and the end-of-blend timer of that one run.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/AnimationCurve.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/camera/CameraBlendStyle.h"

namespace VelmoraTools::Cameras {

class CameraManager;
class ManagedCamera;

enum class UpdateDurationTypes : int32_t { Both = 0, Shorter = 1, Longer = 2 };

class Transition : public std::enable_shared_from_this<Transition> {
public:
    using Callback = std::function<void()>;

    // Authored.
    float duration = 0.5f;  // seconds
    engine::CameraBlendStyle style = engine::CameraBlendStyle::EaseInOut;
    engine::AnimationCurve curve;  // read with the Custom style

    // Run-time state of a played copy.
    engine::Ref<ManagedCamera> managedCameraOut;
    engine::Ref<ManagedCamera> managedCameraIn;
    Callback callback;
    engine::TaskHandle endOfBlendTimer;
    float progression = 0.0f;  // 0..1 through the blend, 1 once ended
    bool isKilled = false;

    Transition() = default;
    // A copy starts afresh: it shares no timer, callback or cameras with the original.
    Transition(const Transition& other);
    Transition& operator=(const Transition& other);

    static Transition Create(float duration,
                             engine::CameraBlendStyle style = engine::CameraBlendStyle::EaseInOut);
    static Transition Create(float duration, engine::AnimationCurve curve);

    float Duration() const { return duration; }
    engine::CameraBlendStyle Style() const { return style; }
    const engine::AnimationCurve& Curve() const { return curve; }

    // Sets the manager's blender to this blend, hands the priorities over from `out` to
    // `in` and starts the end-of-blend timer on the manager (both present), or ends at
    // once (the first camera). The manager plays its own shared copy; the timer keeps it.
    void Play(ManagedCamera* out, ManagedCamera* in, Callback onEnd);
    // While the blend runs: stops the timer, and runs the callback when `invokeCallback`.
    void Kill(bool invokeCallback);
    // Stretches or shortens the blender's running blend, keeping the share already done;
    // the end-of-blend timer follows, so the callback comes when the blend really ends.
    void UpdateDuration(float newDuration, UpdateDurationTypes type);

    bool IsPlaying() const { return endOfBlendTimer.IsRunning(); }

private:
    friend class CameraManager;
    void Finish();

    engine::Ref<CameraManager> m_manager;
    double m_elapsed = 0.0;  // real seconds into the blend, as the timer counts them
};

}  // namespace VelmoraTools::Cameras
