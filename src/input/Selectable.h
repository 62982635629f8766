#pragma once
// A tappable scene object (it needs a collider): the input manager selects it when a
// press's ray hits it, and unselects it on release or on request.
#include "engine/Component.h"
#include "engine/Event.h"

namespace InputUtils {

class Selectable : public engine::Component {
public:
    bool IsSelected() const { return _selected; }
    // Calls the selected listeners only when it was not selected before.
    void Select();
    // Calls the unselected listeners only when it was selected before.
    void Unselect();

    template <class... A>
    auto AddActionOnSelected(A&&... callback) {
        return _onSelected.Add(std::forward<A>(callback)...);
    }
    template <class... A>
    void RemoveActionOnSelected(A&&... callback) {
        _onSelected.Remove(std::forward<A>(callback)...);
    }
    void ClearActionsOnSelected() { _onSelected.Clear(); }
    template <class... A>
    auto AddActionOnUnselected(A&&... callback) {
        return _onUnselected.Add(std::forward<A>(callback)...);
    }
    template <class... A>
    void RemoveActionOnUnselected(A&&... callback) {
        _onUnselected.Remove(std::forward<A>(callback)...);
    }
    void ClearActionsOnUnselected() { _onUnselected.Clear(); }

private:
    bool _selected = false;
    engine::Event<> _onSelected;
    engine::Event<> _onUnselected;
};

}  // namespace InputUtils
