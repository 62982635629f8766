/*
 * Offers a back press to a showing desktop ad first and asks the app to quit only when no ad took
 * it.
 */
#include "app/BackButton.h"

#include "engine/Application.h"
#include "engine/platform/DesktopAdMediation.h"
#include "engine/platform/Services.h"

namespace freefall {

bool CloseShowingAd() {
    auto* desktopAds = dynamic_cast<engine::DesktopAdMediation*>(&engine::Services::Ads());
    return desktopAds != nullptr && desktopAds->HandleBack();
}

void PressBack() {
    if (!CloseShowingAd()) engine::Application::RequestQuit();
}

}  // namespace freefall
