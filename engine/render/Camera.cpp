/*
 * Tracks the enabled cameras and converts points between world, viewport and screen space.
 * Enabling a camera adds it to a shared list and disabling or destroying it takes it out; lookups
 * filter that list by world. Conversions chain through viewport space, which runs 0 to 1 across
 * the camera's rectangle, and take pixels from the current Screen size, so results change when the
 * window does. The z of a viewport or screen point is the distance along the view direction in
 * world units, not a depth buffer value.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {
// Enabled cameras of every world, in enable order; each world reads its own.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

// The registration flag is not copied: a copy that believed it was registered would skip the list
// in OnEnable and never be found. A custom view matrix is not carried over either.
Camera::Camera(const Camera& other)
    : Component(other),
      m_fieldOfView(other.m_fieldOfView),
      m_nearClip(other.m_nearClip),
      m_farClip(other.m_farClip),
      m_rect(other.m_rect),
      m_depth(other.m_depth),
      m_cullingMask(other.m_cullingMask),
      m_clearFlags(other.m_clearFlags),
      m_backgroundColor(other.m_backgroundColor) {}

Camera::~Camera() {
    // The list holds raw pointers, so a camera must leave it before it dies. After OnDisable this
    // does nothing.
    Unregister();
}

void Camera::OnEnable() {
    if (!m_registered) EnabledCameras().push_back(this);
    m_registered = true;
}

void Camera::OnDisable() {
    Unregister();
}

void Camera::Unregister() {
    if (!m_registered) return;
    auto& cameras = EnabledCameras();
    // std::remove keeps the others in enable order, which Main and the sorting of equal depths
    // rely on.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
    m_registered = false;
}

Camera* Camera::Main() {
    const World* world = World::Current();
    if (world == nullptr) return nullptr;
    Camera* first = nullptr;
    for (Camera* camera : EnabledCameras()) {
        if (&camera->GetWorld() != world) continue;
        // The first enabled camera with the tag wins at once; without one, the world's first
        // enabled camera is used, or null if it has none.
        if (camera->Owner().CompareTag("MainCamera")) return camera;
        if (first == nullptr) first = camera;
    }
    return first;
}

std::vector<Camera*> Camera::AllCameras(const World& world) {
    std::vector<Camera*> cameras;
    AllCameras(world, cameras);
    return cameras;
}

void Camera::AllCameras(const World& world, std::vector<Camera*>& out) {
    // Clearing keeps the vector's capacity, so a caller that reuses it avoids a new allocation
    // while the cameras fit.
    out.clear();
    for (Camera* camera : EnabledCameras()) {
        if (&camera->GetWorld() == &world) out.push_back(camera);
    }
    // Insertion sort: stable like std::stable_sort, without its scratch buffer.
    for (size_t i = 1; i < out.size(); ++i) {
        Camera* moving = out[i];
        size_t j = i;
        // The strict comparison leaves equal depths in enable order: A, B and C with depths 1, 0
        // and 1 become B, A, C.
        for (; j > 0 && out[j - 1]->m_depth > moving->m_depth; --j) out[j] = out[j - 1];
        out[j] = moving;
    }
}

void Camera::SetFieldOfView(float degrees) {
    // Written as a negated range so that NaN, which fails every comparison, is refused too. The
    // old value then stays.
    if (!(degrees > 0.0f && degrees < 180.0f)) {
        Log::Error("Camera '{0}': field of view {1} must lie between 0 and 180 degrees", Owner().Name(),
                   degrees);
        return;
    }
    m_fieldOfView = degrees;
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
    // The planes are accepted or refused as a pair, so a bad value cannot leave one new plane
    // beside an old one.
    if (!(nearClip > 0.0f && farClip > nearClip)) {
        Log::Error("Camera '{0}': clip planes {1}..{2} need 0 < near < far", Owner().Name(), nearClip,
                   farClip);
        return;
    }
    m_nearClip = nearClip;
    m_farClip = farClip;
}

void Camera::SetRect(const Vector4& rect) {
    // Clipped to the screen as the viewport would be.
    const float x0 = Clamp01(rect.x);
    const float y0 = Clamp01(rect.y);
    // The far edge is clipped, not the width: x -0.25 with width 0.5 gives edges 0 and 0.25, so a
    // width of 0.25.
    const float x1 = Clamp01(rect.x + rect.z);
    const float y1 = Clamp01(rect.y + rect.w);
    m_rect = Vector4{x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

Vector4 Camera::PixelRect() const {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    return Vector4{m_rect.x * w, m_rect.y * h, m_rect.z * w, m_rect.w * h};
}

int Camera::PixelWidth() const {
    return static_cast<int>(std::lround(PixelRect().z));
}
int Camera::PixelHeight() const {
    return static_cast<int>(std::lround(PixelRect().w));
}

float Camera::Aspect() const {
    const Vector4 rect = PixelRect();
    // An empty rectangle gives 1, which keeps the projection free of a division by zero.
    return rect.w > 0.0f && rect.z > 0.0f ? rect.z / rect.w : 1.0f;
}

void Camera::SetWorldToCameraMatrix(const Matrix4& view) {
    m_customView = view;
    m_hasCustomView = true;
}

Matrix4 Camera::WorldToCameraMatrix() const {
    if (m_hasCustomView) return m_customView;
    const Transform& t = GetTransform();
    // The object's scale is left out, so a scaled parent does not stretch the view.
    return glm::inverse(TRS(t.Position(), t.Rotation(), Vec3::One));
}

Matrix4 Camera::ProjectionMatrix() const {
    // Left-handed: view space looks along +z, depth maps to -1..1.
    return glm::perspectiveLH_NO(m_fieldOfView * DEG2RAD, Aspect(), m_nearClip, m_farClip);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    // The view matrix is an inverse: worked out once for both uses.
    const Matrix4 view = WorldToCameraMatrix();
    const Vector4 clip = (ProjectionMatrix() * view) * Vector4(position, 1.0f);
    const Vector3 viewPoint = Vector3(view * Vector4(position, 1.0f));
    // clip.w is the distance in front of the camera. Near 0 the division would blow up, so the
    // centre is returned. Behind the camera it is negative and x and y come out mirrored, so
    // callers should check z.
    if (std::abs(clip.w) < EPSILON) return Vector3{0.5f, 0.5f, viewPoint.z};
    return Vector3{clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, viewPoint.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewportPoint) const {
    const Vector4 rect = PixelRect();
    return Vector3{rect.x + viewportPoint.x * rect.z, rect.y + viewportPoint.y * rect.w, viewportPoint.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screenPoint) const {
    const Vector4 rect = PixelRect();
    // An empty rectangle divides by 1 instead of 0.
    const float w = rect.z > 0.0f ? rect.z : 1.0f;
    const float h = rect.w > 0.0f ? rect.w : 1.0f;
    return Vector3{(screenPoint.x - rect.x) / w, (screenPoint.y - rect.y) / h, screenPoint.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewportPoint) const {
    const float tanHalf = std::tan(m_fieldOfView * DEG2RAD * 0.5f);
    const float distance = viewportPoint.z;
    // Undoes the projection at the given distance. With a 90 degree field of view, aspect 0.5 and
    // distance 10, the viewport point (1, 0.5) becomes (5, 0, 10) in camera space.
    const Vector3 local{(viewportPoint.x * 2.0f - 1.0f) * tanHalf * Aspect() * distance,
                        (viewportPoint.y * 2.0f - 1.0f) * tanHalf * distance, distance};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

Ray Camera::ViewportPointToRay(const Vector3& viewportPoint) const {
    const Vector3 onNear = ViewportToWorldPoint(Vector3{viewportPoint.x, viewportPoint.y, m_nearClip});
    // The ray starts on the near plane, so nothing closer than that is hit, and points away from
    // the camera's position. SetClipPlanes keeps the near distance above 0; at 0 there would be no
    // direction.
    return Ray(onNear, onNear - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    return ViewportPointToRay(ScreenToViewportPoint(screenPoint));
}

}  // namespace engine
