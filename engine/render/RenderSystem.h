#pragma once
// Draws the world in the render phase of every frame that is not headless: for each
// enabled camera by depth, the sky, the opaque pass (repeated mesh + material
// pairs drawn instanced), the transparent pass back to front; then the interface
// list from the UI provider on top, alpha blended. Needs a current GL context
// (see engine/platform/Window); without one it logs once and draws nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/WorldSystem.h"
#include "engine/render/DebugLine.h"
#include "engine/render/DrawItem.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Camera;
class GlDevice;
class Renderer;
struct UiDrawList;

// What one camera will draw, sorted and grouped; built without a GPU. Every
// batch reads a range of one shared instance list, so a frame's per-instance data
// goes to the GPU in one upload, and the lists keep their capacity from frame to frame.
struct RenderQueue {
    struct Batch {
        const DrawItem* first = nullptr;  // mesh and material of the batch
        uint32_t firstInstance = 0;       // into `instances`
        uint32_t count = 0;
        bool skinned = false;  // instances read bone matrices from `palettes`
    };
    std::vector<DrawItem> items;
    std::vector<InstanceData> instances;
    // Every skinned instance's bone matrices, back to back; each instance's paletteBase
    // says where its own start, so skinned characters sharing a mesh draw as one batch.
    std::vector<Matrix4> palettes;
    // Sorted by program, then material, then mesh; one batch per mesh + material pair.
    std::vector<Batch> opaque;
    // Sorting order, then far to near; neighbours that draw alike (same mesh, shader
    // and texture, such as sprites of one texture) share a batch.
    std::vector<Batch> transparent;
    int visibleRenderers = 0;

    void Build(const Camera& camera, const std::vector<Renderer*>& renderers);

private:
    struct SortEntry {
        int program = 0;
        uint64_t material = 0;
        uint64_t mesh = 0;
        const DrawItem* item = nullptr;
    };
    void Append(std::vector<Batch>& batches, const DrawItem& item, bool startsBatch);

    std::vector<SortEntry> m_solid;
    std::vector<const DrawItem*> m_blended;
};

class RenderSystem : public WorldSystem {
public:
    static constexpr SystemOrder ORDER = SystemOrder::Render;
    using UiProvider = std::function<const UiDrawList*()>;
    // Fills the list (cleared first) with world-space lines to draw over the scene this frame.
    using DebugLineProvider = std::function<void(std::vector<DebugLine>&)>;

    RenderSystem();
    ~RenderSystem() override;

    // Called once per rendered frame after the 3D pass; a null result draws no interface.
    void SetUiProvider(UiProvider provider) { m_uiProvider = std::move(provider); }
    // Called once per rendered frame; null draws no lines.
    void SetDebugLineProvider(DebugLineProvider provider) { m_debugLineProvider = std::move(provider); }
    // Render into an off-screen target of this size (screenshots); 0 x 0 draws to the window.
    void SetOffscreenSize(int width, int height);

    void OnRender(World& world) override;
    // Renders one frame now (the world calls OnRender each frame by itself).
    void Render(World& world) { OnRender(world); }

    const RenderStats& Stats() const { return m_stats; }
    bool IsReady() const;
    // RGBA pixels of the last frame, top row first, width x height of the target.
    std::vector<uint8_t> ReadPixels();
    int TargetWidth() const;
    int TargetHeight() const;
    // Waits until the GPU has finished the frame (benchmarks).
    void Finish();

private:
    std::unique_ptr<GlDevice> m_device;
    UiProvider m_uiProvider;
    DebugLineProvider m_debugLineProvider;
    std::vector<DebugLine> m_debugLines;
    RenderStats m_stats;
    RenderQueue m_queue;
    std::vector<Renderer*> m_renderers;
    std::vector<Camera*> m_cameras;
    int m_offscreenWidth = 0;
    int m_offscreenHeight = 0;
    bool m_failed = false;
};

}  // namespace engine
