#pragma once
// Draws the world in the render phase of every frame that is not headless: for each
// enabled camera by depth, the sky, the opaque pass (repeated mesh + material
// pairs drawn instanced), the transparent pass back to front; then the interface
// list from the UI provider on top, alpha blended. Needs a current GL context
// (see engine/platform/Window); without one it logs once and draws nothing.
#include <functional>
#include <memory>
#include <vector>

#include "engine/WorldSystem.h"
#include "engine/render/DrawItem.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Camera;
class GlDevice;
class Renderer;
struct UiDrawList;

// What one camera will draw, sorted and grouped; built without a GPU.
struct RenderQueue {
    struct Batch {
        const DrawItem* first = nullptr;  // mesh and material of the batch
        std::vector<Matrix4> models;
    };
    std::vector<DrawItem> items;
    std::vector<Batch> opaque;                 // one per mesh + material pair
    std::vector<const DrawItem*> transparent;  // sorting order, then far to near
    int visibleRenderers = 0;

    void Build(const Camera& camera, const std::vector<Renderer*>& renderers);
};

class RenderSystem : public WorldSystem {
public:
    using UiProvider = std::function<const UiDrawList*()>;

    RenderSystem();
    ~RenderSystem() override;

    // Called once per rendered frame after the 3D pass; a null result draws no interface.
    void SetUiProvider(UiProvider provider) { m_uiProvider = std::move(provider); }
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
    RenderStats m_stats;
    RenderQueue m_queue;
    int m_offscreenWidth = 0;
    int m_offscreenHeight = 0;
    bool m_failed = false;
};

}  // namespace engine
