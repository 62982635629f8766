#pragma once
// Root of a tree of interface widgets. Overlay canvases cover the screen and draw over
// the 3D scene; world-space canvases lie in the plane of their object's transform.
// Higher sorting orders draw on top and are asked first about touches. A canvas inside
// another canvas is laid out and drawn as part of the outer one.
#include "engine/Component.h"
#include "engine/ui/UiLayoutFrame.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
public:
    CanvasRenderMode RenderMode() const { return m_renderMode; }
    void SetRenderMode(CanvasRenderMode mode) { m_renderMode = mode; }
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    // Canvas units to screen pixels: the CanvasScaler's factor for overlay canvases, else 1.
    float ScaleFactor() const;
    // Size of the root rectangle in canvas units: the screen over the scale factor for
    // overlay canvases, the root LayoutRect's size delta for world-space ones.
    Vector2 Size() const;
    // True when no enabled canvas sits above this one.
    bool IsRootCanvas() const;
    // Placement of the root rectangle; children are laid out inside it.
    UiLayoutFrame RootFrame() const;

private:
    CanvasRenderMode m_renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int m_sortingOrder = 0;
};

}  // namespace engine
