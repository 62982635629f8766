#pragma once
// Edge offsets of a layout rectangle, each set without moving the opposite corner.
namespace engine {
class LayoutRect;
}

namespace VelmoraTools {

class LayoutRectX {
public:
    static void SetLeft(engine::LayoutRect& rt, float left);      // lower-left offset x = left
    static void SetBottom(engine::LayoutRect& rt, float bottom);  // lower-left offset y = bottom
    static void SetRight(engine::LayoutRect& rt, float right);    // upper-right offset x = -right
    static void SetTop(engine::LayoutRect& rt, float top);        // upper-right offset y = -top
};

}  // namespace VelmoraTools
