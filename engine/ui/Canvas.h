#pragma once
// Root of a tree of interface widgets. Overlay canvases cover the screen and draw over
// the 3D scene; world-space canvases lie in the plane of their object's transform.
// Higher sorting orders draw on top and are asked first about touches. A canvas inside
// another canvas is laid out inside its parent's rectangle; it is drawn and hit-tested as
// part of the outer canvas unless it overrides sorting, in which case its own sorting
// order places it among the root canvases.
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
    // Only matters on a nested canvas: lets its sorting order count among the root canvases.
    bool OverrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool overrideSorting) { m_overrideSorting = overrideSorting; }

    // Canvas units to screen pixels: the CanvasScaler's factor for overlay canvases, else 1.
    float ScaleFactor() const;
    // Size of the root rectangle in canvas units: the screen over the scale factor for
    // overlay canvases, the root LayoutRect's size delta for world-space ones.
    Vector2 Size() const;
    // True when no enabled canvas sits above this one.
    bool IsRootCanvas() const;
    // True for root canvases and for nested canvases that override sorting: each of these
    // is drawn and hit-tested on its own, by its sorting order.
    bool IsSortingRoot() const;
    // The outermost enabled canvas at or above this one; its surface is the one drawn on.
    const Canvas& RootCanvas() const;
    // The root canvas's render mode: a nested canvas draws where its root does.
    CanvasRenderMode EffectiveRenderMode() const { return RootCanvas().RenderMode(); }
    // Placement of the root rectangle; children are laid out inside it.
    UiLayoutFrame RootFrame() const;
    // Placement of this canvas's rectangle: the root frame for root canvases, else the
    // rectangle laid out inside the parent.
    UiLayoutFrame Frame() const;

protected:
    // The interface system keeps a list of the enabled canvases: it hears of every change.
    void OnEnable() override;
    void OnDisable() override;

private:
    CanvasRenderMode m_renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int m_sortingOrder = 0;
    bool m_overrideSorting = false;
};

}  // namespace engine
