#include "engine/render/Billboard.h"

#include "engine/SceneObject.h"
#include "engine/render/Camera.h"

namespace engine {

void Billboard::OnLateFrame() {
    const Camera* camera = Camera::Main();
    if (camera == nullptr) return;
    const Transform& view = camera->GetTransform();
    Vector3 forward = view.Forward();
    if (m_lockVertical) {
        forward.y = 0.0f;
        if (SqrMagnitude(forward) < EPSILON) return;
        GetTransform().SetRotation(LookRotation(Normalized(forward), Vec3::Up));
        return;
    }
    // Parallel to the view plane: the quad's -z face looks back at the camera.
    GetTransform().SetRotation(LookRotation(forward, view.Up()));
}

}  // namespace engine
