#pragma once
// Gives the platform services their frame on the game thread: the ad mediation
// service moves on by the frame's real seconds and delivers its callbacks.
#include "engine/WorldSystem.h"

namespace engine {

class ServicesSystem : public WorldSystem {
public:
    static constexpr SystemOrder ORDER = SystemOrder::Services;
    // The world's services system, added on first use.
    static ServicesSystem& Of(World& world);
    void OnFrameEnd(World& world) override;
};

}  // namespace engine
