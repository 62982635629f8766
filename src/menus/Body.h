#pragma once
// The part of a menu's panel that transitions animate: its rectangle (position) and its
// widget group (alpha). Scale transitions act on this object's transform.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/WidgetGroup.h"

namespace VelmoraTools::Menus {

class Body : public engine::Component {
public:
    engine::LayoutRect* LayoutRect() const { return layoutRect.Get(); }
    void SetLayoutRect(engine::LayoutRect* rect) { layoutRect = rect; }
    engine::WidgetGroup* AlphaGroup() const { return alphaGroup.Get(); }
    void SetAlphaGroup(engine::WidgetGroup* group) { alphaGroup = group; }

private:
    engine::Ref<engine::LayoutRect> layoutRect;
    engine::Ref<engine::WidgetGroup> alphaGroup;
};

}  // namespace VelmoraTools::Menus
