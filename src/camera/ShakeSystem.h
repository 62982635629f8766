#pragma once
// Layers the running camera shakes onto the real camera's view, once per frame, right
// after the blender has placed the camera and before the listener and the picture read
// it. The shakes are shared by every camera manager of the world; they are layered
// only onto the camera of the manager that holds the place (the one enabled last that
// is not on its way out), so a second manager never doubles them.
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/WorldSystem.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace VelmoraTools::Cameras {

class CameraManager;
class Shake;

class ShakeSystem : public engine::WorldSystem {
public:
    static constexpr engine::SystemOrder ORDER =
        static_cast<engine::SystemOrder>(static_cast<int>(engine::SystemOrder::Cameras) + 1);

    static ShakeSystem& Of(engine::World& world);

    // Adds a started copy; returns it.
    std::shared_ptr<Shake> Add(std::shared_ptr<Shake> shake);
    const std::vector<std::shared_ptr<Shake>>& Shakes() const { return m_shakes; }
    // The manager whose camera the shakes go to, or null.
    CameraManager* Target() const;

    void OnLateFrame(engine::World& world) override;

private:
    friend class CameraManager;
    void Register(CameraManager& manager);
    void Unregister(CameraManager& manager);
    void HandBack();

    std::vector<CameraManager*> m_managers;
    std::vector<std::shared_ptr<Shake>> m_shakes;
    engine::Ref<engine::Camera> m_shaken;  // the camera carrying a shaken view
};

}  // namespace VelmoraTools::Cameras
