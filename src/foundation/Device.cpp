#include "foundation/Device.h"

#include <cmath>

#include "engine/render/Screen.h"

namespace VelmoraTools {

float Device::ComputeRatio() {
    return static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
}

void Device::OnCreate() {
    SingletonAutoInitialize<Device>::OnCreate();
    b_ratio = ComputeRatio();
    ratio = b_ratio;
}

void Device::OnUpdate() {
    b_ratio = ComputeRatio();
    if (b_ratio != ratio) {
        ratio = b_ratio;
        OnRatioChanged.Invoke();
    }
}

float Device::ResolutionDownScale() {
    // engine::Screen is the drawable surface, which the window always makes as large as
    // the display it runs on: no down-scaling happens in this engine.
    return 1.0f;
}

float Device::ResolutionDpi() {
    const float reported = engine::Screen::Dpi();
    return (reported > 0.0f ? reported : fallbackDpi) * ResolutionDownScale();
}

float Device::DeviceDiagonal() {
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    return std::sqrt(width * width + height * height);
}

bool Device::IsPhone() {
    return DeviceDiagonal() / ResolutionDpi() <= minTabletDiagonal;
}

}  // namespace VelmoraTools
