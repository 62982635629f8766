#pragma once
// A camera looking along +z, a reticle on a rig in front of it, the world pointer that
// moves the reticle, and a hit zone on a body straight ahead: the scene the reticle and
// the gun are tested in.
#include <memory>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/RecordingHapticsBackend.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/Pool.h"
#include "input/TouchInputHandler.h"
#include "input/World.h"
#include "player/Aim.h"
#include "player/Hitbox.h"

namespace freefall::testing {

struct AimFixture {
    std::unique_ptr<engine::World> world;
    Pool* pool = nullptr;
    engine::SceneObject* cameraObject = nullptr;
    InputUtils::World* pointer = nullptr;
    engine::SceneObject* rig = nullptr;
    Aim* aim = nullptr;
    engine::SpriteRenderer* aimSprite = nullptr;
    engine::SpriteRenderer* hitSprite = nullptr;
    Hitbox* zone = nullptr;
    std::shared_ptr<engine::RecordingHapticsBackend> haptics =
        std::make_shared<engine::RecordingHapticsBackend>();

    // A 1:2 tall screen, so the reticle's x range is the curve at 2.
    AimFixture() {
        engine::Screen::SetSize(500, 1000);
        engine::Services::SetHaptics(haptics);
        VelmoraTools::TouchInput::TouchInputHandler::ResetTouchManager();
        world = std::make_unique<engine::World>(
            engine::WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60, .headless = true});
        world->CreateObject("Touch").AddComponent<VelmoraTools::TouchInput::TouchInputHandler>().Initialise();
        pool = &world->CreateObject("Pool").AddComponent<Pool>();
        cameraObject = &world->CreateObject("Camera");
        cameraObject->AddComponent<engine::Camera>();
        pointer = &world->CreateObject("Pointer").AddComponent<InputUtils::World>();

        rig = &world->CreateObject("Rig");
        rig->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
        // Set up before it is created, as an authored reticle is.
        engine::SceneObject& reticle = world->CreateObject("Reticle", rig);
        reticle.SetActive(false);
        aimSprite = &world->CreateObject("AimSprite", &reticle).AddComponent<engine::SpriteRenderer>(nullptr);
        hitSprite = &world->CreateObject("HitSprite", &reticle).AddComponent<engine::SpriteRenderer>(nullptr);
        aim = &reticle.AddComponent<Aim>();
        aim->_aimMask = (1u << Hitbox::HitboxLayer) | 1u;
        aim->_clampXratioed = engine::AnimationCurve::Linear(0.0f, 0.0f, 4.0f, 4.0f);
        aim->_clampY = {-1.0f, 1.0f};
        aim->_aimSprite = aimSprite;
        aim->_hitSprite = hitSprite;
        reticle.SetActive(true);

        engine::SceneObject& body = world->CreateObject("Enemy");
        body.GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
        body.AddComponent<engine::Rigidbody>().SetKinematic(true);
        body.AddComponent<engine::SphereCollider>(1.0f);
        zone = &body.AddComponent<Hitbox>();
        world->StepFixed(1);
    }
    ~AimFixture() {
        world.reset();
        VelmoraTools::TouchInput::TouchInputHandler::ResetTouchManager();
        engine::Services::Reset();
        engine::Screen::Reset();
    }
    AimFixture(const AimFixture&) = delete;
    AimFixture& operator=(const AimFixture&) = delete;

    void Steps(double seconds) { world->StepFixed(static_cast<int>(seconds * 60.0 + 0.5)); }
    // The finger's movement on the world plane, as the pointer reports it.
    void Drag(const engine::Vector3& movement) { pointer->OnInputChanged.Invoke(movement); }
};

}  // namespace freefall::testing
