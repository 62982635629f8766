/*
 * The flag changes before the listeners run, so they read the new state through IsSelected.
 */
#include "input/Selectable.h"

namespace InputUtils {

void Selectable::Select() {
    const bool wasSelected = _selected;
    _selected = true;
    if (!wasSelected) _onSelected.Invoke();
}

void Selectable::Unselect() {
    const bool wasSelected = _selected;
    _selected = false;
    if (wasSelected) _onUnselected.Invoke();
}

}  // namespace InputUtils
