#pragma once
// Keeps exactly one managed camera current on the real camera: a transition raises the
// new camera's virtual camera to priority 1, drops the old one to -1, sets the blender's
// default blend and calls back once the blend is over. It also plays the camera shakes,
// which the world's ShakeSystem layers onto the real camera's view.
//
// Lives on the real camera, beside its CameraBlender. A new manager replaces the one
// registered before (its whole object goes), and none is created on demand.
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "camera/ManagedCamera.h"
#include "camera/Shake.h"
#include "camera/Transition.h"
#include "engine/AnimationCurve.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/camera/CameraBlendStyle.h"
#include "engine/camera/CameraBlender.h"
#include "engine/render/Camera.h"
#include "foundation/Singleton.h"

namespace VelmoraTools::Cameras {

class CameraManager : public Core::DesignPatterns::Singleton<CameraManager> {
public:
    static constexpr Core::DesignPatterns::SingletonAttribute SINGLETON_ATTRIBUTE{
        Core::DesignPatterns::SurviveSceneChangeMode::Disable,
        Core::DesignPatterns::MultipleInstanceMode::Replace, Core::DesignPatterns::AutoCreateMode::Disable,
        Core::DesignPatterns::DestroyMode::WholeObject};

    using Callback = std::function<void()>;
    static constexpr float NO_MAX_DURATION = std::numeric_limits<float>::infinity();

    // Authored; filled from this object when left empty.
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::CameraBlender> blender;
    Cameras::Transition defaultTransition;

    engine::Camera* Camera() const { return camera.Get(); }
    engine::CameraBlender* Blender() const { return blender.Get(); }
    const Cameras::Transition& DefaultTransition() const { return defaultTransition; }
    Cameras::ManagedCamera* CurrentManagedCamera() const { return currentManagedCamera.Get(); }
    // The registered cameras, in registration order.
    const std::vector<engine::Ref<Cameras::ManagedCamera>>& ManagedCamera() const { return managedCameras; }
    // The copy of the transition played last (null before the first).
    const std::shared_ptr<Cameras::Transition>& CurrentTransition() const { return currentTransition; }

    // Makes `target` current through a copy of `transition`. Nothing happens (and no
    // callback comes) when it is current already; a transition still running is cut
    // short without its callback.
    void Transition(Cameras::ManagedCamera& target, const Cameras::Transition& transition,
                    Callback callback = {});
    void Transition(Cameras::ManagedCamera& target, float duration, Callback callback = {});
    void Transition(Cameras::ManagedCamera& target, float duration, engine::CameraBlendStyle style,
                    Callback callback = {});
    void Transition(Cameras::ManagedCamera& target, float duration, const engine::AnimationCurve& curve,
                    Callback callback = {});

    // The blend lasts the distance from here to the target's virtual camera over `speed`,
    // at most `maxDuration`. A speed that is not positive with no finite maximum gives no
    // time at all: it is logged and the transition skipped.
    void TransitionBySpeed(Cameras::ManagedCamera& target, float speed, Callback callback = {});
    void TransitionBySpeed(Cameras::ManagedCamera& target, float speed, float maxDuration,
                           Callback callback = {});
    void TransitionBySpeed(Cameras::ManagedCamera& target, float speed, float maxDuration,
                           engine::CameraBlendStyle style, Callback callback = {});
    void TransitionBySpeed(Cameras::ManagedCamera& target, float speed, float maxDuration,
                           const engine::AnimationCurve& curve, Callback callback = {});
    // The duration a speed transition to `target` would take (infinite with nothing to bound it).
    float DurationBySpeed(const Cameras::ManagedCamera& target, float speed, float maxDuration) const;

    void UpdateCurrentTransitionDuration(float duration, UpdateDurationTypes type);

    // Searched from the last registered; logs "Unable to find camera <name>!" and gives null.
    Cameras::ManagedCamera* GetManagedCamera(std::string_view name) const;
    // Logs "Unable to find camera at index <index>!" and gives null outside the list.
    Cameras::ManagedCamera* GetManagedCamera(int index) const;
    void AddManagedCamera(Cameras::ManagedCamera& managed);
    void RemoveManagedCamera(Cameras::ManagedCamera& managed);

    // Plays a copy of `shake` and returns it.
    std::shared_ptr<Shake> ShakePlay(const Shake& shake);
    std::shared_ptr<Shake> ShakePlay(SmoothTypes smooth, NoiseTypes noise, const engine::Vector3& moveExtent,
                                     const engine::Vector3& rotateExtent, float speed);
    std::shared_ptr<Shake> ShakePlay(SmoothTypes smooth, NoiseTypes noise, const engine::Vector3& moveExtent,
                                     const engine::Vector3& rotateExtent, float speed, float duration);
    void ShakeStopAll(bool immediate);
    // The running shakes, shared by every manager of the world.
    const std::vector<std::shared_ptr<Shake>>& Shakes() const;

    // Fills the camera and blender from this object.
    void Reset();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Cameras::Transition;
    engine::TaskHandle StartEndOfBlendTimer(std::shared_ptr<Cameras::Transition> transition);
    engine::Task EndOfBlendTimer(std::shared_ptr<Cameras::Transition> transition);
    void TransitionWith(Cameras::ManagedCamera& target, Cameras::Transition&& copy, Callback callback);
    void TransitionBySpeedWith(Cameras::ManagedCamera& target, float speed, float maxDuration,
                               Cameras::Transition&& shape, Callback callback);

    std::shared_ptr<Cameras::Transition> currentTransition;
    engine::Ref<Cameras::ManagedCamera> currentManagedCamera;
    std::vector<engine::Ref<Cameras::ManagedCamera>> managedCameras;
};

}  // namespace VelmoraTools::Cameras
