#pragma once
// Placed beside a menu to let it take part in the manager's invisible mode.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace VelmoraTools::Menus {

class Menu;

class MenuVisibility : public engine::Component {
public:
    bool InInvisibleList() const { return _inInvisibleList; }
    void SetInInvisibleList(bool inList) { _inInvisibleList = inList; }
    // The menu on the same object, looked up on first use.
    Menus::Menu* Menu();

private:
    bool _inInvisibleList = false;
    engine::Ref<Menus::Menu> _menu;
    bool _menuLookedUp = false;
};

}  // namespace VelmoraTools::Menus
