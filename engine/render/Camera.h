#pragma once
// A perspective camera on a scene object. It looks along its transform's +z with
// +y up; the conversions work without a GPU, from the Screen size and the viewport rect.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Frustum.h"
#include "engine/render/Ray.h"

namespace engine {

class World;

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

class Camera : public Component {
public:
    static constexpr uint32_t EVERYTHING = 0xFFFFFFFFu;

    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    // The enabled camera tagged "MainCamera" in the current world, else the first enabled one.
    static Camera* Main();
    // Enabled cameras of `world`, ordered by Depth (then enable order).
    static std::vector<Camera*> AllCameras(const World& world);
    // The same into `out`, reusing its storage (the render pass, every frame).
    static void AllCameras(const World& world, std::vector<Camera*>& out);

    float FieldOfView() const { return m_fieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return m_nearClip; }
    float FarClipPlane() const { return m_farClip; }
    // Logged and skipped unless 0 < near < far.
    void SetClipPlanes(float nearClip, float farClip);
    void SetNearClipPlane(float nearClip) { SetClipPlanes(nearClip, m_farClip); }
    void SetFarClipPlane(float farClip) { SetClipPlanes(m_nearClip, farClip); }
    // Normalised x, y, width, height of the screen this camera draws into.
    const Vector4& Rect() const { return m_rect; }
    void SetRect(const Vector4& rect);
    float Depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    uint32_t CullingMask() const { return m_cullingMask; }
    void SetCullingMask(uint32_t mask) { m_cullingMask = mask; }
    bool RendersLayer(int layer) const { return layer >= 0 && layer < 32 && (m_cullingMask >> layer) & 1u; }
    CameraClearFlags ClearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    const Color& BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const Color& color) { m_backgroundColor = color; }

    // Pixel rectangle on the screen: x, y (bottom-left), width, height.
    Vector4 PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // The transform's inverse, unless a view was set in its place (a camera shake layered
    // on top); Reset hands the view back to the transform.
    Matrix4 WorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4& view);
    void ResetWorldToCameraMatrix() { m_hasCustomView = false; }
    bool HasCustomWorldToCameraMatrix() const { return m_hasCustomView; }
    Matrix4 ProjectionMatrix() const;
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }
    Frustum ViewFrustum() const { return Frustum(ViewProjectionMatrix()); }

    // x, y in 0..1 over the viewport rect; z is the distance along the camera's forward.
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    // x, y in pixels with the origin bottom-left; z as above.
    Vector3 WorldToScreenPoint(const Vector3& position) const;
    // z is the distance in front of the camera.
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 ScreenToViewportPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewportPoint) const;
    // Rays start on the near plane and point away from the camera.
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;
    Ray ScreenPointToRay(const Vector3& screenPoint) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();

    float m_fieldOfView = 60.0f;
    float m_nearClip = 0.3f;
    float m_farClip = 1000.0f;
    Vector4 m_rect{0.0f, 0.0f, 1.0f, 1.0f};
    float m_depth = 0.0f;
    uint32_t m_cullingMask = EVERYTHING;
    CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
    Color m_backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool m_registered = false;
    bool m_hasCustomView = false;
    Matrix4 m_customView{1.0f};
};

}  // namespace engine
