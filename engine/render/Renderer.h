#pragma once
// Base of everything that draws: a shared material, a per-renderer copy made the
// first time it is asked for (so edits stay on this renderer), world bounds and a
// visibility test against every enabled camera that works without a GPU.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;
class World;

class Renderer : public Component {
public:
    Renderer() = default;
    // The copy has its own copy of any per-renderer material, so edits never leak across.
    Renderer(const Renderer& other);
    ~Renderer() override;

    // Enabled renderers of `world` in enable order.
    static std::vector<Renderer*> AllRenderers(const World& world);
    // The same into `out`, reusing its storage (the render pass, every frame).
    static void AllRenderers(const World& world, std::vector<Renderer*>& out);

    const std::shared_ptr<Material>& SharedMaterial() const { return m_sharedMaterial; }
    // Also drops this renderer's own copy, so the new shared material shows.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: copied from the shared one on first use.
    Material& GetMaterial();
    bool HasOwnMaterial() const { return m_ownMaterial != nullptr; }
    // What is drawn: the own copy if there is one, else the shared material (may be null).
    const Material* ActiveMaterial() const;

    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    virtual Bounds WorldBounds() const = 0;
    // True when the world bounds meet the view of an enabled camera that renders this layer.
    bool IsVisible() const;
    bool IsVisibleTo(const Camera& camera) const;
    // Called for renderers that pass culling for the camera being drawn.
    virtual void AppendDrawItems(const Camera& camera, std::vector<DrawItem>& out) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();

    std::shared_ptr<Material> m_sharedMaterial;
    std::shared_ptr<Material> m_ownMaterial;
    int m_sortingOrder = 0;
    bool m_registered = false;
};

}  // namespace engine
