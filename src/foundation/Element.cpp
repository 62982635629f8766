#include "foundation/Element.h"

#include <utility>

#include "foundation/GuidText.h"

namespace VelmoraTools {

Element::Element() : guid(GuidText::New()) {}

void Element::Initialize() {
    initialized = true;
    // Taken out first: a callback may register another, which then runs at once.
    std::vector<std::function<void()>> pending = std::move(OnInitialize);
    OnInitialize.clear();
    for (auto& callback : pending) {
        if (callback) callback();
    }
}

void Element::AfterInitialization(std::function<void()> callback) {
    if (!callback) return;
    if (initialized) {
        callback();
    } else {
        OnInitialize.push_back(std::move(callback));
    }
}

}  // namespace VelmoraTools
