#pragma once
// The game's vibration calls, played on the active backend of Services.
namespace engine {

class Haptics {
public:
    static void LightImpact();
    static void MediumImpact();
    static void HeavyImpact();
    static void Failure();
};

}  // namespace engine
