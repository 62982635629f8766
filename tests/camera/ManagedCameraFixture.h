#pragma once
// A real camera with its blender and camera manager at the origin, and managed virtual
// cameras placed around it, in a headless world stepped at 60 frames a second.
#include <gtest/gtest.h>

#include <string>

#include "camera/CameraManager.h"
#include "camera/ManagedVirtualCamera.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/camera/CameraBlender.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"

namespace managedcam_test {

constexpr int FRAMES_PER_SECOND = 60;

class ManagedCameraFixture : public ::testing::Test {
protected:
    engine::World world;
    engine::SceneObject& cameraObject = world.CreateObject("Main Camera");
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    engine::CameraBlender& blender = cameraObject.AddComponent<engine::CameraBlender>();
    VelmoraTools::Cameras::CameraManager& manager =
        cameraObject.AddComponent<VelmoraTools::Cameras::CameraManager>();

    // Authored fields are set while the object is inactive, as a loaded scene has them
    // before the camera is created.
    VelmoraTools::Cameras::ManagedVirtualCamera& AddCamera(const std::string& name,
                                                           const engine::Vector3& position,
                                                           bool stayActivate = false,
                                                           bool setCurrentAtCreation = false) {
        engine::SceneObject& object = world.CreateObject(name);
        object.SetActive(false);
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::VirtualCamera>();
        auto& managed = object.AddComponent<VelmoraTools::Cameras::ManagedVirtualCamera>();
        managed.stayActivate = stayActivate;
        managed.setCurrentAtCreation = setCurrentAtCreation;
        object.SetActive(true);
        return managed;
    }

    void Seconds(double seconds) { world.StepFixed(static_cast<int>(seconds * FRAMES_PER_SECOND + 0.5)); }
    double Now() const { return world.GetTime().GameTime(); }
};

}  // namespace managedcam_test
