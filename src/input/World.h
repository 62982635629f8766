#pragma once
// The finger's movement carried onto an invisible world plane: each frame the finger is
// held, Input is how far its world point moved since the previous frame, in world units.
// The plane is a collider that stays disabled, so nothing else meets it; the ray is cast
// against it alone.
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "foundation/SceneSingleton.h"
#include "input/BaseTouchInput.h"

namespace engine {
class Camera;
class Collider;
}  // namespace engine

namespace InputUtils {

class World : public freefall::SceneSingleton<World, freefall::SceneSingletonForm::Plain,
                                              VelmoraTools::TouchInput::BaseTouchInput> {
public:
    using FingerTouch = VelmoraTools::TouchInput::FingerTouch;
    using SwipeInfo = VelmoraTools::TouchInput::SwipeInfo;
    using engine::Component::GetWorld;

    // Authored: the camera to cast from (the main camera when unset) and the plane.
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Collider> WorldPlane;
    // A finger that goes down over an interface widget (a button, an overlay) is left to
    // the interface: the pointer reports nothing of it until it lifts.
    bool _ignoreTouchesOverInterface = false;

    engine::Event<engine::Vector3> OnInputChanged;
    engine::OneShotEvent<> SingleActionOnDown;
    engine::OneShotEvent<> SingleActionOnUp;
    engine::Event<> OnStartInput;
    engine::Event<> OnEndInput;

    // The assigned camera, else the main camera (looked up on first use and kept).
    engine::Camera* Camera();
    const engine::Vector3& Input() const { return _input; }
    bool IsOn() const { return _isOn; }
    // Where the ray through `screenPosition` (pixels) meets the plane. When it misses, or
    // there is no plane or camera, the last world point, so the finger never jumps.
    engine::Vector3 GetWorld(engine::Vector2 screenPosition);

protected:
    void OnDown(const FingerTouch& finger) override;
    void OnHeld(const FingerTouch& finger) override;
    void OnUp(const FingerTouch& finger) override;
    void OnTap(const FingerTouch&) override {}
    void OnSwipe(const SwipeInfo&) override {}

private:
    bool CastToPlane(engine::Vector2 screenPosition, engine::Vector3& point);

    engine::Vector3 _input{0.0f};
    engine::Vector3 _lastWorldPoint{0.0f};
    bool _isOn = false;
    bool _warnedNoCamera = false;
    // The finger left to the interface, or -1.
    int _ignoredFinger = -1;
};

}  // namespace InputUtils
