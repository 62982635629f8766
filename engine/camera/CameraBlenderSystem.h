#pragma once
// Runs the virtual cameras and the real cameras' blenders of one world, late in the
// frame: after the components' late-frame hooks (the targets have moved) and before
// the audio listener and the picture read the camera's pose. Every live virtual camera
// is updated first (follow, look-at, noise), then each blender follows the best one.
// Components register themselves while enabled, so the system exists whenever one does.
#include <cstdint>
#include <vector>

#include "engine/WorldSystem.h"

namespace engine {

class CameraBlender;
class VirtualCamera;
class World;

class CameraBlenderSystem : public WorldSystem {
public:
    static constexpr SystemOrder ORDER = SystemOrder::Cameras;

    // The world's camera blender system, added on first use.
    static CameraBlenderSystem& Of(World& world);

    // The live virtual camera of highest priority; on equal priority the one enabled or
    // raised last. Null when none is live.
    VirtualCamera* HighestPriority() const;
    size_t VirtualCameraCount() const;
    size_t BlenderCount() const;

    void OnLateFrame(World& world) override;

private:
    friend class VirtualCamera;
    friend class CameraBlender;

    void Register(VirtualCamera& camera);
    void Unregister(VirtualCamera& camera);
    void Register(CameraBlender& blender);
    void Unregister(CameraBlender& blender);
    uint64_t NextPriorityStamp() { return ++m_lastStamp; }
    // Drops the holes left by components that went away during a pass.
    void Compact();

    // While a pass walks these lists, unregistering leaves a null hole instead of
    // moving the others (a blender's listener may disable a camera, for one).
    std::vector<VirtualCamera*> m_cameras;
    std::vector<CameraBlender*> m_blenders;
    uint64_t m_lastStamp = 0;
    bool m_walking = false;
    bool m_hasHoles = false;
};

}  // namespace engine
