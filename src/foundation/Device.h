#pragma once
// Screen shape and density of the device: the width-to-height ratio (re-read every
// frame, with an event when it changes), DPI, pixels per centimetre, the diagonal and
// a phone/tablet split.
#include "engine/Event.h"
#include "foundation/SingletonAutoInitialize.h"

namespace VelmoraTools {

class Device : public Core::DesignPatterns::SingletonAutoInitialize<Device> {
public:
    static constexpr float minTabletDiagonal = 6.5f;  // inches
    static constexpr float inchToCm = 2.54f;
    static constexpr float fallbackDpi = 160.0f;

    static inline engine::Event<> OnRatioChanged;

    static float Ratio() { return ratio; }
    // Screen width over the display's own width. The engine always draws at the
    // display's resolution, so this is 1 unless the surface was made smaller than it.
    static float ResolutionDownScale();
    static float ResolutionDpi();
    static float PxPerCm() { return ResolutionDpi() / inchToCm; }
    // The engine has no fixed-DPI quality scaling, so the factor is 1.
    static float FixedTargetDpi() { return ResolutionDpi() / FIXED_DPI_FACTOR; }
    // In pixels.
    static float DeviceDiagonal();
    // Diagonal in inches (pixels / DPI) of at most minTabletDiagonal.
    static bool IsPhone();
    static bool IsTablet() { return !IsPhone(); }

    // Width / height of the screen now.
    static float ComputeRatio();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    static constexpr float FIXED_DPI_FACTOR = 1.0f;
    static inline float ratio = 0.0f;
    static inline float b_ratio = 0.0f;
};

}  // namespace VelmoraTools
