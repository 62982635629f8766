/*
 * Draws and hit-tests a world's canvases and passes touches on to its buttons. CanvasesInDrawOrder
 * sorts the canvases and CollectElements flattens one of them into widgets with their frames and
 * group states. BuildDrawList goes through both forwards to make batches, while Raycast goes
 * through them backwards so that the topmost widget wins. These queries reuse member lists even
 * though they are const, so a result holds only until the next query and a widget must not start
 * one while its quads are being collected.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiQuad.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

// OnFrameBegin casts one enum to the other through int, so both must keep the same values.
static_assert(static_cast<int>(TouchPhase::Began) == static_cast<int>(UiPointerPhase::Began) &&
              static_cast<int>(TouchPhase::Moved) == static_cast<int>(UiPointerPhase::Moved) &&
              static_cast<int>(TouchPhase::Stationary) == static_cast<int>(UiPointerPhase::Stationary) &&
              static_cast<int>(TouchPhase::Ended) == static_cast<int>(UiPointerPhase::Ended) &&
              static_cast<int>(TouchPhase::Canceled) == static_cast<int>(UiPointerPhase::Canceled));

// A nested canvas that overrides sorting is drawn and hit-tested on its own.
bool HasOwnSorting(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        const auto* canvas = dynamic_cast<const Canvas*>(component.get());
        // A disabled canvas does not count, so its widgets are drawn in the pass of the canvas
        // around it.
        if (canvas != nullptr && canvas->Enabled() && canvas->OverrideSorting()) return true;
    }
    return false;
}

// Depth first in hierarchy order: the order widgets are drawn in. Children that sort on
// their own are left to their own pass.
template <class Element>
void Visit(const SceneObject& object, const UiLayoutFrame& frame, const WidgetGroup::State& inherited,
           std::vector<Element>& out) {
    // A group acts on the widgets of its own object as well as on those below, since the new state
    // is used for both.
    const WidgetGroup::State state = WidgetGroup::Apply(inherited, object);
    for (const auto& component : object.Components()) {
        auto* widget = dynamic_cast<Widget*>(component.get());
        if (widget == nullptr || !widget->Enabled()) continue;
        out.push_back({widget, frame, state});
    }
    for (const auto& child : object.Children()) {
        // Skipping a child skips its whole subtree.
        if (!child->ActiveSelf() || HasOwnSorting(*child)) continue;
        Visit(*child, LayoutRect::ChildFrame(frame, *child), state, out);
    }
}

// The point is taken back into the widget's local space, so rotated and scaled widgets are hit by
// their real shape. A frame scaled down to nothing has no inverse and cannot be hit.
bool Inside(const UiLayoutFrame& frame, const Vector2& surfacePoint) {
    const float det = glm::determinant(frame.toSurface);
    if (std::abs(det) < EPSILON) return false;
    const glm::vec3 local = glm::inverse(frame.toSurface) * glm::vec3(surfacePoint, 1.0f);
    return frame.LocalRect().Contains({local.x, local.y});
}

}  // namespace

UiSystem& UiSystem::Of(World& world) {
    if (UiSystem* existing = world.GetSystem<UiSystem>()) return *existing;
    InputSystem::Of(world);
    UiSystem& system = world.AddSystem<UiSystem>(world);
    // Set so that OnFrameBegin feeds this system from the world's touches.
    system.m_readsInput = true;
    return system;
}

const std::vector<Canvas*>& UiSystem::CanvasesInDrawOrder() const {
    // The search walks every object of the running scenes; it only gives another answer
    // once a canvas was enabled or disabled or an object moved.
    const uint64_t hierarchy = m_world->HierarchyVersion();
    if (!m_canvasesSearched || m_canvasChanges != m_canvasesSearchedAt || hierarchy != m_canvasesHierarchy) {
        m_canvases.clear();
        for (Canvas* canvas : m_world->FindObjectsOfType<Canvas>()) {
            if (canvas->Enabled()) m_canvases.emplace_back(canvas);
        }
        m_canvasesSearchedAt = m_canvasChanges;
        m_canvasesHierarchy = hierarchy;
        m_canvasesSearched = true;
    }
    // Filtering and sorting run on every call, even when the search is reused, so a new sorting
    // order or render mode shows at once.
    m_sorting.clear();
    for (const Ref<Canvas>& ref : m_canvases) {
        Canvas* canvas = ref.Get();
        if (canvas == nullptr || !canvas->Enabled() || !canvas->IsSortingRoot()) continue;
        m_sorting.push_back({canvas, canvas->EffectiveRenderMode() == CanvasRenderMode::ScreenSpaceOverlay,
                             canvas->SortingOrder()});
    }
    // World-space canvases lie under the overlay; equal orders keep hierarchy order, so a
    // nested canvas that ties with its parent still draws over it. An insertion sort keeps
    // that order as a stable sort does, without its buffer; the lists are short.
    const auto before = [](const SortedCanvas& a, const SortedCanvas& b) {
        // True only when b is the overlay canvas, which puts world-space ones first.
        if (a.overlay != b.overlay) return b.overlay;
        return a.order < b.order;
    };
    // World 5, overlay 0, overlay 2, world 1 come out as world 1, world 5, overlay 0, overlay 2.
    for (size_t i = 1; i < m_sorting.size(); ++i) {
        const SortedCanvas moving = m_sorting[i];
        size_t j = i;
        for (; j > 0 && before(moving, m_sorting[j - 1]); --j) m_sorting[j] = m_sorting[j - 1];
        m_sorting[j] = moving;
    }
    m_drawOrder.clear();
    for (const SortedCanvas& sorted : m_sorting) m_drawOrder.push_back(sorted.canvas);
    return m_drawOrder;
}

void UiSystem::CollectElements(const Canvas& canvas, std::vector<Element>& out) const {
    // Groups above the canvas still apply to it, those of an outer canvas included.
    const SceneObject& root = canvas.Owner();
    // The state starts from the parent because Visit applies the root's own group; starting at the
    // root would apply it twice.
    const WidgetGroup::State above =
        root.Parent() != nullptr ? WidgetGroup::EffectiveState(*root.Parent()) : WidgetGroup::State{};
    Visit(root, canvas.Frame(), above, out);
}

std::optional<Vector2> UiSystem::MainCameraWorldToScreen(const Vector3& point) {
    const Camera* camera = Camera::Main();
    if (camera == nullptr) return std::nullopt;
    const Vector3 screen = camera->WorldToScreenPoint(point);
    // Behind the camera (or on its near plane) nothing can be shown.
    if (screen.z <= camera->NearClipPlane()) return std::nullopt;
    return Vector2{screen.x, screen.y};
}

void UiSystem::AppendCanvas(const Canvas& canvas, std::vector<UiQuad>& quads) const {
    const bool world = canvas.EffectiveRenderMode() == CanvasRenderMode::WorldSpace;
    // A projection set on this system takes the place of the main camera.
    const WorldToScreen& project = m_worldToScreen ? m_worldToScreen : s_mainCameraProjection;
    // Frames of a nested canvas lie in its root canvas's plane.
    const Matrix4 canvasToWorld = canvas.RootCanvas().GetTransform().LocalToWorldMatrix();
    std::vector<Element>& elements = m_elements;
    elements.clear();
    CollectElements(canvas, elements);
    std::vector<UiQuad> local;
    for (const Element& element : elements) {
        if (element.state.alpha <= 0.0f) continue;
        local.clear();
        // World-space frames end in the canvas's plane and not in screen pixels, so the scale is
        // passed as 0, unknown.
        const float pixelsPerUnit = world ? 0.0f : element.frame.SurfaceScale();
        element.widget->AppendQuads(element.frame.LocalRect(), pixelsPerUnit, local);
        for (UiQuad& quad : local) {
            // Group alpha multiplies the widget's own: 0.8 under a group at 0.5 is drawn at 0.4.
            quad.color.a *= element.state.alpha;
            if (quad.color.a <= 0.0f) continue;
            bool visible = true;
            for (Vector2& corner : quad.corners) {
                corner = element.frame.ToSurface(corner);
                if (world) {
                    const glm::vec4 p = canvasToWorld * glm::vec4(corner, 0.0f, 1.0f);
                    const std::optional<Vector2> screen = project(Vector3{p});
                    // One corner that cannot be projected drops the whole quad; it is not clipped
                    // to the part in view.
                    if (!screen) {
                        visible = false;
                        break;
                    }
                    corner = *screen;
                }
            }
            if (visible) quads.push_back(std::move(quad));
        }
    }
}

const UiDrawList& UiSystem::DrawList() {
    // This builds the list only if a headless frame left it stale; otherwise the list from the
    // last build is returned.
    if (m_drawListStale) BuildDrawList();
    return m_drawList;
}

void UiSystem::BuildDrawList() {
    m_drawListStale = false;
    // Buttons show their state before anything is drawn.
    for (Button* button : m_world->FindObjectsOfType<Button>()) {
        if (button->Enabled()) button->RefreshTint(WidgetGroup::EffectiveState(button->Owner()).interactable);
    }
    std::vector<UiQuad> quads;
    for (const Canvas* canvas : CanvasesInDrawOrder()) AppendCanvas(*canvas, quads);

    // Texture coordinates last: font atlases may have grown while glyphs were baked.
    m_drawList.Clear();
    for (const UiQuad& quad : quads) {
        // Only neighbours with the same texture share a batch, because joining quads across others
        // would change the drawing order. Textures A, A, B, A give three batches.
        if (m_drawList.batches.empty() || m_drawList.batches.back().texture != quad.texture) {
            m_drawList.batches.push_back(UiDrawBatch{quad.texture, {}, false, Vector4{0.0f}});
        }
        Vector4 uv{0.0f};
        // A null or empty texture keeps zero coordinates, which also avoids dividing by zero.
        if (quad.texture && quad.texture->width > 0 && quad.texture->height > 0) {
            const float w = static_cast<float>(quad.texture->width);
            const float h = static_cast<float>(quad.texture->height);
            // A region from x 32 to 64 in a texture 128 wide gives u from 0.25 to 0.5.
            uv = {quad.texRect.x / w, quad.texRect.y / h, quad.texRect.z / w, quad.texRect.w / h};
        }
        // Lower corners take the bottom row of the region (larger v).
        const Vector2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
        std::vector<UiVertex>& vertices = m_drawList.batches.back().vertices;
        // Two triangles share the diagonal from lower left to upper right, so a quad takes six
        // vertices.
        for (int index : {0, 1, 2, 0, 2, 3})
            vertices.push_back({quad.corners[index], uvs[index], quad.color});
    }
}

Widget* UiSystem::Raycast(const Vector2& pixelPosition) const {
    const std::vector<Canvas*>& canvases = CanvasesInDrawOrder();
    std::vector<Element>& elements = m_elements;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // World-space frames are not in screen pixels, so the position cannot be compared with
        // them and those canvases take no touches.
        if ((*it)->EffectiveRenderMode() != CanvasRenderMode::ScreenSpaceOverlay) continue;
        elements.clear();
        CollectElements(**it, elements);
        for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
            // A widget passed over here lets the touch through to what lies beneath. Alpha plays
            // no part: a fully faded widget is still hit while its state blocks touches.
            if (!element->widget->RaycastTarget() || !element->state.blocksTouches) continue;
            if (Inside(element->frame, pixelPosition)) return element->widget;
        }
    }
    return nullptr;
}

Button* UiSystem::ButtonUnder(const Vector2& pixelPosition) const {
    // Just the topmost widget is asked, so a touch target with no button at or above it hides any
    // button underneath.
    Widget* hit = Raycast(pixelPosition);
    if (hit == nullptr) return nullptr;
    // The nearest enabled button at or above the widget that was hit.
    for (SceneObject* object = &hit->Owner(); object != nullptr; object = object->Parent()) {
        for (Button* button : object->GetComponents<Button>()) {
            if (button->Enabled()) return button;
        }
    }
    return nullptr;
}

void UiSystem::HandlePointer(int fingerId, UiPointerPhase phase, const Vector2& pixelPosition) {
    switch (phase) {
        case UiPointerPhase::Began: {
            Finger& finger = m_fingers[fingerId];
            // If the finger still holds a button from an earlier press, that button is let go as
            // not over before the new press starts.
            if (Button* old = finger.pressed.Get()) old->PointerUp(false);
            finger.position = pixelPosition;
            finger.pressed = nullptr;
            // The finger stays recorded even when no button takes the press, so IsPointerOverUi
            // can still use its position.
            if (Button* button = ButtonUnder(pixelPosition);
                button != nullptr && button->IsInteractableInHierarchy()) {
                button->PointerDown();
                finger.pressed = button;
            }
            break;
        }
        case UiPointerPhase::Moved:
        case UiPointerPhase::Stationary: {
            auto it = m_fingers.find(fingerId);
            // Moving leaves the pressed button alone, so a finger may slide off and come back
            // before it lifts. Fingers that never began are ignored.
            if (it != m_fingers.end()) it->second.position = pixelPosition;
            break;
        }
        case UiPointerPhase::Ended:
        case UiPointerPhase::Canceled: {
            auto it = m_fingers.find(fingerId);
            if (it == m_fingers.end()) break;
            Button* pressed = it->second.pressed.Get();
            // The finger is forgotten before PointerUp runs, so code called from there no longer
            // finds it in m_fingers.
            m_fingers.erase(it);
            if (pressed == nullptr) break;
            // The release counts as over only if the finger ends on the button it pressed; a
            // cancelled touch never does.
            const bool over = phase == UiPointerPhase::Ended && ButtonUnder(pixelPosition) == pressed;
            pressed->PointerUp(over);
            break;
        }
    }
}

bool UiSystem::IsPointerOverUi(int fingerId) const {
    auto it = m_fingers.find(fingerId);
    // A finger that is not down, or has already ended, is over nothing.
    return it != m_fingers.end() && IsPointerOverUi(it->second.position);
}

bool UiSystem::IsPointerOverUi() const {
    const InputSystem* input = m_world->GetSystem<InputSystem>();
    if (input == nullptr) return false;
    return IsPointerOverUi(input->GetInput().PrimaryPointerPosition());
}

void UiSystem::OnFrameBegin(World& world) {
    if (!m_readsInput) return;
    InputSystem* input = world.GetSystem<InputSystem>();
    if (input == nullptr) return;
    for (const Touch& touch : input->GetInput().Touches()) {
        HandlePointer(touch.fingerId, static_cast<UiPointerPhase>(static_cast<int>(touch.phase)),
                      touch.position);
    }
}

void UiSystem::OnLateFrame(World& world) {
    if (world.Options().headless) {
        // Without a display the work is put off: the list is only marked, and DrawList builds it
        // if someone asks.
        m_drawListStale = true;
        return;
    }
    BuildDrawList();
}

}  // namespace engine
