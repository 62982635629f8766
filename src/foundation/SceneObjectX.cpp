/*
 * Sets an object's layer, then optionally recurses through its children, parents before
 * descendants.
 */
#include "foundation/SceneObjectX.h"

namespace VelmoraTools {

void SceneObjectX::SetLayer(engine::SceneObject& obj, int layer, bool recursively) {
    obj.SetLayer(layer);
    if (!recursively) return;
    for (const auto& child : obj.Children()) SetLayer(*child, layer, true);
}

}  // namespace VelmoraTools
