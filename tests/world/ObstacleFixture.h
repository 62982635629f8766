/*
 * Supplies the parts that obstacle tests share: a pool to hand planes out, a camera rig for the
 * shake, and helpers to build planes and phase elements. A plane template is made once, copies of
 * it come from the pool, and PlaneOf(), VisualScale() and Warning() read the state of such a copy.
 * StepSeconds() moves by a span and StepUntil() to a point in game time, which suits checks at
 * several moments of one flight. The members build on one another in order: world, rig, camera,
 * shaker, then the operator that points to the shaker.
 */
#pragma once
// A headless world stepped in frames of 1/60 s with the scene's pool, a camera operator
// whose shaker the planes drive, and obstacle-plane templates: a kinematic body with its
// collider tagged for hit zones, a visual child that grows and a warning sign child.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "camera/CameraOperator.h"
#include "camera/CameraShaker.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/WidgetGroup.h"
#include "foundation/Pool.h"
#include "game/FreeFallObstacle.h"
#include "game/FreeFallingPhase.h"
#include "game/WarningCanvas.h"
#include "world/ObstaclePlane.h"

namespace world_test {

class ObstacleFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;
    using Element = freefall::FreeFallingPhase::FreeFallingPhaseElement;
    using EObstacleType = Element::EObstacleType;

    engine::World world{engine::WorldOptions{.seed = 5, .fixedDeltaTime = FRAME, .headless = true}};
    freefall::Pool& pool = world.CreateObject("Pool").AddComponent<freefall::Pool>();
    engine::SceneObject& rig = world.CreateObject("Rig");
    engine::SceneObject& cameraObject = world.CreateObject("Camera", &rig);
    freefall::CameraShaker& shaker = cameraObject.AddComponent<freefall::CameraShaker>();
    freefall::CameraOperator& cameraOperator = MakeOperator();

    // Adds the operator to the rig, the parent of the camera object, while the shaker sits on the
    // camera itself. It reads the shaker member, so it must run after that one is built.
    freefall::CameraOperator& MakeOperator() {
        freefall::CameraOperator& op = rig.AddComponent<freefall::CameraOperator>();
        op._cameraShaker = &shaker;
        return op;
    }

    // A plane template with linear growth and slide and an exit at full speed.
    engine::SceneObject& MakePlaneTemplate(const std::string& name) {
        engine::SceneObject& root = world.CreateTemplate(name);
        engine::Rigidbody& body = root.AddComponent<engine::Rigidbody>();
        // A kinematic body follows the course it is given and is not pushed off it by gravity or
        // contacts.
        body.SetKinematic(true);
        body.SetUseGravity(false);
        root.AddComponent<engine::SphereCollider>(1.0f);
        // Set from the plane's own constant, so the template cannot drift from the tag the game
        // code uses.
        root.SetTag(std::string(freefall::ObstaclePlane::Tag));
        // VisualScale() and Warning() find the two children by these names, so a rename has to be
        // made in both places.
        engine::SceneObject& visual = world.CreateObject("Visual", &root);
        engine::SceneObject& sign = world.CreateObject("Warning", &root);
        // Goes on before the warning canvas that shares this object, so the group is already there
        // when the canvas is added.
        sign.AddComponent<engine::WidgetGroup>();
        freefall::ObstaclePlane& plane = root.AddComponent<freefall::ObstaclePlane>();
        // The visual child takes the growth, leaving the root's collider and the warning sign at
        // their own size.
        plane._scaleTransform = &visual;
        plane._warningCanvas = &sign.AddComponent<freefall::WarningCanvas>();
        return root;
    }

    // Makes a new obstacle for each element, so changing one element's obstacle in a test does not
    // touch another's. The delay belongs to the element, not to the obstacle it holds.
    static Element MakeElement(EObstacleType type, const engine::Vector3& position,
                               const engine::Vector3& euler, float delay) {
        auto obstacle = std::make_shared<freefall::FreeFallObstacle>();
        obstacle->SetType(type);
        obstacle->SetPosition(position);
        obstacle->SetEuler(euler);
        Element element;
        element._freeFallObstacle = std::move(obstacle);
        element.Delay = delay;
        return element;
    }

    // This and the two helpers below dereference what they find without a check, so pass copies of
    // a template from MakePlaneTemplate().
    static freefall::ObstaclePlane& PlaneOf(engine::SceneObject& copy) {
        return *copy.GetComponent<freefall::ObstaclePlane>();
    }
    static engine::Vector3 VisualScale(engine::SceneObject& copy) {
        return copy.FindChild("Visual")->GetTransform().LocalScale();
    }
    static freefall::WarningCanvas& Warning(engine::SceneObject& copy) {
        return *copy.FindChild("Warning")->GetComponent<freefall::WarningCanvas>();
    }

    void StepSeconds(double seconds) { world.StepFixed(static_cast<int>(seconds / FRAME + 0.5)); }
    // Stops at the frame nearest to the given time. Half a frame of slack means that a clock at
    // 0.99999 counts as 1.0 and no extra step is taken. A time already past takes no steps.
    void StepUntil(double gameTime) {
        while (Now() < gameTime - FRAME * 0.5) world.StepFixed(1);
    }
    double Now() const { return world.GetTime().GameTime(); }
};

}  // namespace world_test
