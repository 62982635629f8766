#pragma once
// Lays out every canvas once a frame (after the late-frame hooks) and turns the widgets
// into the frame's draw list: world-space canvases first, then overlay canvases by
// sorting order, widgets in hierarchy order with widget-group alpha applied. Nested
// canvases that override sorting take their own place in that order. It also
// answers which widget is under a screen point and hands touches to buttons: a button
// is clicked when a touch begins and ends over it.
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/WorldSystem.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayoutFrame.h"
#include "engine/ui/UiPointerPhase.h"
#include "engine/ui/WidgetGroup.h"

namespace engine {

class Button;
class Canvas;
class Widget;
class World;

class UiSystem : public WorldSystem {
public:
    static constexpr SystemOrder ORDER = SystemOrder::Interface;
    // Maps a world-space point to screen pixels, or nothing when it is behind the camera.
    using WorldToScreen = std::function<std::optional<Vector2>(const Vector3&)>;

    explicit UiSystem(World& world) : m_world(&world) {}
    // The world's interface system, added on first use (after the input system, so
    // touches are read once they are polled).
    static UiSystem& Of(World& world);

    // The frame's draw list. Nothing draws a headless world, so there it is made when asked
    // for (button tints refreshed then too) instead of every frame.
    const UiDrawList& DrawList();
    // Rebuilds the draw list now; a world with a picture does it every frame.
    void BuildDrawList();

    // Feeds one finger event in screen pixels (origin bottom-left). The world's touches
    // are fed every frame; tests and tools may call this directly.
    void HandlePointer(int fingerId, UiPointerPhase phase, const Vector2& pixelPosition);
    // The top-most raycast-target widget under the point on an overlay canvas whose widget
    // groups let it catch touches (transparent widgets catch them too), or null.
    Widget* Raycast(const Vector2& pixelPosition) const;
    bool IsPointerOverUi(const Vector2& pixelPosition) const { return Raycast(pixelPosition) != nullptr; }
    // Whether that finger is down over the interface now.
    bool IsPointerOverUi(int fingerId) const;
    // The primary pointer: the first touch, else the mouse.
    bool IsPointerOverUi() const;

    // Lets world-space canvases be drawn; without it they are laid out but not drawn.
    // How world-space canvases reach the screen; by default through the main camera.
    void SetWorldToScreen(WorldToScreen projection) { m_worldToScreen = std::move(projection); }
    static std::optional<Vector2> MainCameraWorldToScreen(const Vector3& point);

    void OnFrameBegin(World& world) override;
    void OnLateFrame(World& world) override;

    // A canvas was enabled or disabled (its object activated or deactivated, or destroyed).
    void NoteCanvasesChanged() { ++m_canvasChanges; }

private:
    struct Element {
        Widget* widget = nullptr;
        UiLayoutFrame frame;
        WidgetGroup::State state;
    };
    struct Finger {
        Ref<Button> pressed;
        Vector2 position{0.0f};
    };

    struct SortedCanvas {
        Canvas* canvas = nullptr;
        bool overlay = false;
        int order = 0;
    };

    // The sorting-root canvases in draw order, in a list kept by the system (valid until
    // the next call).
    const std::vector<Canvas*>& CanvasesInDrawOrder() const;
    void CollectElements(const Canvas& canvas, std::vector<Element>& out) const;
    void AppendCanvas(const Canvas& canvas, std::vector<struct UiQuad>& quads) const;
    Button* ButtonUnder(const Vector2& pixelPosition) const;

    World* m_world;
    // The enabled canvases of the running scenes in hierarchy order, searched again once a
    // canvas came or went or an object moved (World::HierarchyVersion) since the last search.
    mutable std::vector<Ref<Canvas>> m_canvases;
    uint64_t m_canvasChanges = 0;
    mutable uint64_t m_canvasesSearchedAt = 0;  // m_canvasChanges then
    mutable uint64_t m_canvasesHierarchy = 0;   // World::HierarchyVersion() then
    mutable bool m_canvasesSearched = false;
    // Scratch lists, kept so that hit tests and draw lists allocate nothing once warm.
    mutable std::vector<SortedCanvas> m_sorting;
    mutable std::vector<Canvas*> m_drawOrder;
    mutable std::vector<Element> m_elements;
    UiDrawList m_drawList;
    std::map<int, Finger> m_fingers;
    WorldToScreen m_worldToScreen;
    static inline const WorldToScreen s_mainCameraProjection = &UiSystem::MainCameraWorldToScreen;
    bool m_readsInput = false;
    bool m_drawListStale = false;  // headless: a frame went by since the list was made
};

}  // namespace engine
