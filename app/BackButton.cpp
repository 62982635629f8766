#include "app/BackButton.h"

#include "engine/Application.h"
#include "engine/platform/DesktopAdMediation.h"
#include "engine/platform/Services.h"

namespace freefall {

void PressBack() {
    auto* desktopAds = dynamic_cast<engine::DesktopAdMediation*>(&engine::Services::Ads());
    if (desktopAds != nullptr && desktopAds->HandleBack()) return;
    engine::Application::RequestQuit();
}

}  // namespace freefall
