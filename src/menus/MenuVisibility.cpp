/*
 * Caches the menu found on the same object and searches again whenever the reference is empty.
 */
#include "menus/MenuVisibility.h"

#include "menus/Menu.h"

namespace VelmoraTools::Menus {

Menus::Menu* MenuVisibility::Menu() {
    if (!_menuLookedUp || !_menu) {
        _menu = GetComponent<Menus::Menu>();
        _menuLookedUp = true;
    }
    return _menu.Get();
}

}  // namespace VelmoraTools::Menus
