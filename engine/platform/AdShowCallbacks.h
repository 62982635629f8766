#pragma once
#include <functional>
#include <string>

namespace engine {

// How a full-screen ad reports back, always on the game thread and in this order:
// onShown, then for a rewarded ad watched to its end onRewarded, then onClosed
// (true when watched to the end). An ad that cannot show reports onShowFailed only.
struct AdShowCallbacks {
    std::function<void()> onShown;
    std::function<void()> onRewarded;
    std::function<void(bool completed)> onClosed;
    std::function<void(const std::string& reason)> onShowFailed;
};

}  // namespace engine
