/*
 * Combines the running shakes into one matrix and lays it over the view of the target manager's
 * camera. Register, Unregister and Add maintain the lists, and OnLateFrame prunes, multiplies and
 * applies. The replaced view stays on the camera until HandBack resets it, so the paths that end
 * the shaking go through there.
 */
#include "camera/ShakeSystem.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "camera/CameraManager.h"
#include "camera/Shake.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "foundation/Liveness.h"

namespace VelmoraTools::Cameras {

ShakeSystem& ShakeSystem::Of(engine::World& world) {
    if (ShakeSystem* existing = world.GetSystem<ShakeSystem>()) return *existing;
    return world.AddSystem<ShakeSystem>();
}

std::shared_ptr<Shake> ShakeSystem::Add(std::shared_ptr<Shake> shake) {
    if (shake != nullptr) m_shakes.push_back(shake);
    return shake;
}

void ShakeSystem::Register(CameraManager& manager) {
    // A manager already listed keeps its place; it must be unregistered first to move to the back,
    // where Target looks first.
    if (std::find(m_managers.begin(), m_managers.end(), &manager) == m_managers.end())
        m_managers.push_back(&manager);
}

void ShakeSystem::Unregister(CameraManager& manager) {
    m_managers.erase(std::remove(m_managers.begin(), m_managers.end(), &manager), m_managers.end());
    if (m_shaken && m_shaken.Get() == manager.Camera()) HandBack();
}

CameraManager* ShakeSystem::Target() const {
    for (auto each = m_managers.rbegin(); each != m_managers.rend(); ++each) {
        if (IsAlive(*each)) return *each;
    }
    return nullptr;
}

void ShakeSystem::HandBack() {
    if (engine::Camera* camera = m_shaken.Get()) camera->ResetWorldToCameraMatrix();
    m_shaken.Reset();
}

void ShakeSystem::OnLateFrame(engine::World& world) {
    const double now = world.GetTime().GameTime();
    // The identity matrix, so a single shake is applied unchanged.
    engine::Matrix4 layered{1.0f};
    // From the last started to the first; a finished shake leaves the list.
    for (size_t i = m_shakes.size(); i-- > 0;) {
        const Shake& shake = *m_shakes[i];
        if (shake.IsDone(now)) {
            // Counting down makes this erase harmless: it shifts only entries already visited.
            m_shakes.erase(m_shakes.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // With A started before B this builds B * A, so A acts on the view first.
        layered = layered * shake.Matrix(now);
    }

    CameraManager* target = Target();
    engine::Camera* camera = target != nullptr ? target->Camera() : nullptr;
    if (m_shakes.empty() || camera == nullptr) {
        HandBack();
        return;
    }
    // m_shaken remembers one camera, so the previous one is reset before it is replaced.
    if (m_shaken.Get() != camera) HandBack();
    // The manager's own view (it sits on the real camera), with the shakes in view space.
    const engine::Transform& transform = target->GetTransform();
    const engine::Matrix4 ownView =
        glm::inverse(engine::TRS(transform.Position(), transform.Rotation(), engine::Vec3::One));
    camera->SetWorldToCameraMatrix(layered * ownView);
    m_shaken = camera;
}

}  // namespace VelmoraTools::Cameras
