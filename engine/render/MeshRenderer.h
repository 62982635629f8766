/*
 * Pairs a shared mesh with the material kept by the Renderer base; a default-constructed one adds
 * no draw items until SetMesh gives it a mesh.
 */
#pragma once
// Draws a mesh with the renderer's material at its transform.
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

    Bounds WorldBounds() const override;
    void AppendDrawItems(const Camera& camera, std::vector<DrawItem>& out) override;

private:
    // May be null. Shared, so several renderers can show one Mesh.
    std::shared_ptr<Mesh> m_mesh;
};

}  // namespace engine
