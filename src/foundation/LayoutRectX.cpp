/*
 * Changes one edge by rewriting a single coordinate of an offset corner and reading the other
 * back; right and top are stored negated, so SetRight with 10 stores x = -10.
 */
#include "foundation/LayoutRectX.h"

#include "engine/ui/LayoutRect.h"

namespace VelmoraTools {

void LayoutRectX::SetLeft(engine::LayoutRect& rt, float left) {
    rt.SetOffsetMin({left, rt.OffsetMin().y});
}

void LayoutRectX::SetBottom(engine::LayoutRect& rt, float bottom) {
    rt.SetOffsetMin({rt.OffsetMin().x, bottom});
}

void LayoutRectX::SetRight(engine::LayoutRect& rt, float right) {
    rt.SetOffsetMax({-right, rt.OffsetMax().y});
}

void LayoutRectX::SetTop(engine::LayoutRect& rt, float top) {
    rt.SetOffsetMax({rt.OffsetMax().x, -top});
}

}  // namespace VelmoraTools
