/*
 * Works out a canvas's size, its place among nested canvases and the frame its children are laid
 * out in. Overlay canvases derive these from the screen and the scaler, world-space ones from
 * their own LayoutRect. Nesting is found by walking up the parents and counting only enabled
 * canvases, so switching one off can change which canvas is the root.
 */
#include "engine/ui/Canvas.h"

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
constexpr Vector2 DEFAULT_WORLD_CANVAS_SIZE{100.0f, 100.0f};

// The first enabled canvas of the object, or null.
const Canvas* EnabledCanvasOf(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        const auto* canvas = dynamic_cast<const Canvas*>(component.get());
        if (canvas != nullptr && canvas->Enabled()) return canvas;
    }
    return nullptr;
}
}  // namespace

float Canvas::ScaleFactor() const {
    if (m_renderMode != CanvasRenderMode::ScreenSpaceOverlay) return 1.0f;
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (scaler == nullptr || !scaler->Enabled()) return 1.0f;
    return scaler->ScaleFactorFor(
        {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

Vector2 Canvas::Size() const {
    if (m_renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
        // Dividing by the scale gives canvas units: a 1920x1080 screen at scale 2 is 960x540.
        const float scale = ScaleFactor();
        return {static_cast<float>(Screen::Width()) / scale, static_cast<float>(Screen::Height()) / scale};
    }
    const LayoutRect* root = GetComponent<LayoutRect>();
    return root != nullptr ? root->SizeDelta() : DEFAULT_WORLD_CANVAS_SIZE;
}

void Canvas::OnEnable() {
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) ui->NoteCanvasesChanged();
}

void Canvas::OnDisable() {
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) ui->NoteCanvasesChanged();
}

bool Canvas::IsRootCanvas() const {
    for (const SceneObject* object = Owner().Parent(); object != nullptr; object = object->Parent()) {
        if (EnabledCanvasOf(*object) != nullptr) return false;
    }
    return true;
}

bool Canvas::IsSortingRoot() const {
    return m_overrideSorting || IsRootCanvas();
}

// The walk goes on to the top and keeps the last match, which is the outermost. With no enabled
// canvas above, the result is this canvas, even if it is disabled itself.
const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (const SceneObject* object = Owner().Parent(); object != nullptr; object = object->Parent()) {
        if (const Canvas* canvas = EnabledCanvasOf(*object)) root = canvas;
    }
    return *root;
}

UiLayoutFrame Canvas::Frame() const {
    return LayoutRect::FrameOf(Owner());
}

UiLayoutFrame Canvas::RootFrame() const {
    UiLayoutFrame frame;
    const LayoutRect* root = GetComponent<LayoutRect>();
    frame.pivot = root != nullptr ? root->Pivot() : Vector2{0.5f};
    frame.size = Size();
    if (m_renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
        // Local (pivot-origin) canvas units -> screen pixels with the lower-left corner at 0.
        const float scale = ScaleFactor();
        frame.toSurface = glm::mat3(1.0f);
        frame.toSurface[0][0] = scale;
        frame.toSurface[1][1] = scale;
        // glm matrices are column-major, so column 2 is the translation. At scale 2, size 960x540
        // and a centred pivot it is (960, 540), which takes the local corner (-480, -270) to pixel
        // (0, 0).
        frame.toSurface[2] = glm::vec3(frame.pivot * frame.size * scale, 1.0f);
    } else {
        // The pivot sits at the canvas object's origin; units are the object's local units.
        frame.worldSpace = true;
    }
    return frame;
}

}  // namespace engine
