#pragma once
// A camera the camera manager can make current: it sits beside a virtual camera and
// registers with the manager when created. While not current its virtual camera has
// priority -1 and, unless `stayActivate`, its object is inactive.
#include <functional>
#include <memory>

#include "camera/Transition.h"
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/camera/CameraBlendStyle.h"
#include "engine/camera/VirtualCamera.h"

namespace VelmoraTools::Cameras {

class CameraManager;

class ManagedCamera : public engine::Component {
public:
    using Callback = std::function<void()>;

    // Authored. Without a transition of its own, the manager's default is used.
    std::shared_ptr<const Cameras::Transition> defaultTransition;
    bool activate = true;
    bool stayActivate = false;
    bool setCurrentAtCreation = false;
    engine::Ref<engine::VirtualCamera> virtualCamera;  // filled from this object when left empty

    // Makes this camera current through the manager.
    void Transition(Callback callback = {});
    void Transition(const Cameras::Transition& transition, Callback callback = {});
    void Transition(float duration, Callback callback = {});
    void Transition(float duration, engine::CameraBlendStyle style, Callback callback = {});
    void Transition(float duration, const engine::AnimationCurve& curve, Callback callback = {});
    void TransitionBySpeed(float speed, Callback callback = {});
    void TransitionBySpeed(float speed, float maxDuration, Callback callback = {});
    void TransitionBySpeed(float speed, float maxDuration, engine::CameraBlendStyle style,
                           Callback callback = {});
    void TransitionBySpeed(float speed, float maxDuration, const engine::AnimationCurve& curve,
                           Callback callback = {});

    void Activate(bool atCreation);
    void Deactivate();
    bool IsActivated() const { return activate; }

    // Fills the references from this object.
    virtual void Reset();

protected:
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}

    void OnCreate() override;
    void OnDestroy() override;

private:
    // The manager, logged when there is none.
    CameraManager* Manager(const char* operation) const;

    engine::Ref<CameraManager> m_registeredWith;
};

}  // namespace VelmoraTools::Cameras
