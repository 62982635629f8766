#pragma once
// Puts the SDK into a world once: when no object named "VelmoraSDK" exists, creates
// three objects kept across scene changes, carrying the attribution service, the
// SDK and the analytics service, in that order.
namespace engine {
class World;
}

namespace DulmoSDK {

class SDKSetup {
public:
    static constexpr const char* SDK_OBJECT_NAME = "VelmoraSDK";
    // True when it created the objects.
    static bool SetupSDK(engine::World& world);
};

}  // namespace DulmoSDK
