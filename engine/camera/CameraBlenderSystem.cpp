/*
 * Keeps the registered virtual cameras and blenders of a world in two lists and drives them once
 * per late frame: the cameras compute their poses first, then each blender is handed the best live
 * camera, so blenders read poses of the same frame. Components enter and leave through Register
 * and Unregister, which callbacks may reach in the middle of the pass. Removals then leave null
 * holes, which the loops skip until Compact closes them at the end.
 */
#include "engine/camera/CameraBlenderSystem.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/camera/CameraBlender.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {
namespace {

template <class T>
void Remove(std::vector<T*>& list, T& item, bool walking, bool& hasHoles) {
    const auto found = std::find(list.begin(), list.end(), &item);
    if (found == list.end()) return;
    // Erasing during a pass would shift the next entry into the current index, and the loop would
    // step over it.
    if (walking) {
        *found = nullptr;
        hasHoles = true;
    } else {
        list.erase(found);
    }
}

template <class T>
size_t CountPresent(const std::vector<T*>& list) {
    return static_cast<size_t>(
        std::count_if(list.begin(), list.end(), [](const T* item) { return item != nullptr; }));
}

}  // namespace

CameraBlenderSystem& CameraBlenderSystem::Of(World& world) {
    if (CameraBlenderSystem* existing = world.GetSystem<CameraBlenderSystem>()) return *existing;
    return world.AddSystem<CameraBlenderSystem>();
}

// With two live cameras at priority 10 and stamps 3 and 5, the second wins; one at priority 11
// beats both whatever its stamp.
VirtualCamera* CameraBlenderSystem::HighestPriority() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : m_cameras) {
        if (camera == nullptr || !camera->IsLive()) continue;
        if (best == nullptr || camera->Priority() > best->Priority() ||
            (camera->Priority() == best->Priority() && camera->PriorityStamp() > best->PriorityStamp())) {
            best = camera;
        }
    }
    return best;
}

size_t CameraBlenderSystem::VirtualCameraCount() const {
    return CountPresent(m_cameras);
}

size_t CameraBlenderSystem::BlenderCount() const {
    return CountPresent(m_blenders);
}

void CameraBlenderSystem::Register(VirtualCamera& camera) {
    if (std::find(m_cameras.begin(), m_cameras.end(), &camera) == m_cameras.end())
        m_cameras.push_back(&camera);
    // A camera already listed gets a new stamp too, so registering again wins ties.
    camera.m_priorityStamp = NextPriorityStamp();
}

void CameraBlenderSystem::Unregister(VirtualCamera& camera) {
    Remove(m_cameras, camera, m_walking, m_hasHoles);
}

void CameraBlenderSystem::Register(CameraBlender& blender) {
    if (std::find(m_blenders.begin(), m_blenders.end(), &blender) == m_blenders.end())
        m_blenders.push_back(&blender);
}

void CameraBlenderSystem::Unregister(CameraBlender& blender) {
    Remove(m_blenders, blender, m_walking, m_hasHoles);
}

void CameraBlenderSystem::OnLateFrame(World& world) {
    const Time& time = world.GetTime();
    m_walking = true;
    // Indices, not iterators: a camera enabled from a callback is appended meanwhile.
    for (size_t i = 0; i < m_cameras.size(); ++i) {
        VirtualCamera* camera = m_cameras[i];
        if (camera == nullptr) continue;
        camera->UpdateState(camera->ignoreTimeScale ? time.RealDeltaTime() : time.DeltaTime());
    }
    for (size_t i = 0; i < m_blenders.size(); ++i) {
        // The best camera is searched for again for each blender, since listeners called by the
        // one before may have enabled, disabled or reranked cameras.
        if (CameraBlender* blender = m_blenders[i]) blender->UpdateBlender(HighestPriority());
    }
    m_walking = false;
    Compact();
}

void CameraBlenderSystem::Compact() {
    if (!m_hasHoles) return;
    std::erase(m_cameras, nullptr);
    std::erase(m_blenders, nullptr);
    m_hasHoles = false;
}

}  // namespace engine
