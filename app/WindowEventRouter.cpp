/*
 * Offers each window event to its takers in a fixed order, stopping at the first that claims it.
 */
#include "app/WindowEventRouter.h"

#include "app/BackButton.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/GameControllers.h"
#include "engine/platform/WindowEvent.h"
#include "engine/render/DeveloperOverlay.h"

namespace freefall {

void WindowEventRouter::Handle(const engine::WindowEvent& event) {
    // Runs before the overlay's early return, so events the overlay claims still get here.
    if (m_controllers != nullptr) m_controllers->HandleEvent(event);
    if (m_overlay != nullptr && m_overlay->ProcessEvent(event.native)) return;
    if (event.backPressed) {
        if (CloseShowingAd()) return;
        if (m_demo) {
            PressBack();
            return;
        }
    }
    m_input.HandleEvent(event);
}

}  // namespace freefall
