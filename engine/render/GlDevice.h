#pragma once
// The OpenGL 3.3 core backend. Every GL call lives in GlDevice.cpp; this header
// carries no GL types so the rest of the engine never sees them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLine.h"
#include "engine/render/DrawItem.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Mesh;
class Material;
struct UiDrawList;

struct CameraFrame {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Vector3 position{0.0f};
};

class GlDevice {
public:
    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // Needs a current GL context; logs and returns false when shaders fail or there is none.
    bool Initialize();
    bool IsReady() const;

    // Draw into an off-screen colour+depth target of this size; 0 x 0 draws to the window.
    void SetOffscreenSize(int width, int height);
    void BeginFrame(int width, int height);
    void BeginCamera(const Vector4& pixelRect, CameraClearFlags flags, const Color& background,
                     const CameraFrame& frame);
    void DrawSky(const Material& sky);
    // The camera's per-instance data, in one upload; the draws below name ranges of it.
    void UploadInstances(const InstanceData* instances, size_t count);
    // The camera's bone matrices for skinned instances, in one upload (a float texture).
    void UploadPalettes(const Matrix4* matrices, size_t count);
    // `skinned` draws move each vertex by its bones' palette matrices instead of the model matrix.
    void DrawOpaque(const Mesh& mesh, const Material& material, uint32_t firstInstance, uint32_t count,
                    bool skinned = false);
    // Alpha blended, without depth writes.
    void DrawTransparent(const Mesh& mesh, const Material& material, uint32_t firstInstance, uint32_t count,
                         bool skinned = false);
    // On top of the scene, not hidden by it (debug views).
    void DrawLines(const DebugLine* lines, size_t count);
    void DrawUi(const UiDrawList& list, int width, int height);
    // Frees GPU copies of meshes and textures nobody drew for a while.
    void EndFrame();

    // RGBA rows of the current target, top row first.
    std::vector<uint8_t> ReadPixels(int width, int height);
    void Finish();

    RenderStats& Stats();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
