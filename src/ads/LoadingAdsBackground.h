#pragma once
// A full-screen cover shown while an ad loads, with a close button for a player who
// does not want to wait. Lives under the Advertisement's object, inactive until used.
#include <functional>

#include "engine/Component.h"

namespace VelmoraTools::DulmoManager {

class LoadingAdsBackground : public engine::Component {
public:
    // Shows the cover; `onClose` runs if the player closes it (may be empty).
    void Activate(std::function<void()> onClose);
    // Hides the cover and forgets the close action.
    void Deactivate();
    // Bound to the close button.
    void ButtonClose();

    bool HasCallback() const { return static_cast<bool>(callback); }

    std::function<void()> callback;
};

}  // namespace VelmoraTools::DulmoManager
