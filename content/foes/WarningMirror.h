#pragma once
// The level's on-screen warning: blinks while any obstacle plane of the spawner shows its
// own marker in the world, so a plane about to come up is announced even when its
// marker is small or off the edge of the view.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace freefall {

class ObstacleSpawner;
class WarningCanvas;

class WarningMirror : public engine::Component {
public:
    WarningMirror() = default;
    // Copies authored fields only.
    WarningMirror(const WarningMirror& other);

    // Authored.
    engine::Ref<ObstacleSpawner> _spawner;
    engine::Ref<WarningCanvas> _sign;

    // Whether some plane of the spawner shows its marker now.
    bool AnyPlaneWarns() const;

protected:
    void OnUpdate() override;
};

}  // namespace freefall
