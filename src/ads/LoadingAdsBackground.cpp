#include "ads/LoadingAdsBackground.h"

#include <utility>

#include "engine/SceneObject.h"

namespace VelmoraTools::DulmoManager {

void LoadingAdsBackground::Activate(std::function<void()> onClose) {
    callback = std::move(onClose);
    Owner().SetActive(true);
}

void LoadingAdsBackground::Deactivate() {
    callback = {};
    Owner().SetActive(false);
}

void LoadingAdsBackground::ButtonClose() {
    // Taken first: the close action may start another ad that activates the cover again.
    if (auto onClose = std::exchange(callback, {})) {
        onClose();
        if (callback) return;
    }
    Deactivate();
}

}  // namespace VelmoraTools::DulmoManager
