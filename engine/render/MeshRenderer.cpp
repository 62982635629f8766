/*
 * Gives the base renderer a mesh to place in the world; bounds and draw items both read the
 * transform afresh on each call.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/SceneObject.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : m_mesh(std::move(mesh)) {
    SetSharedMaterial(std::move(material));
}

Bounds MeshRenderer::WorldBounds() const {
    const Matrix4 model = GetTransform().LocalToWorldMatrix();
    if (!m_mesh) {
        // Without a mesh there is no box to transform, so only the centre is set, from the
        // matrix's translation column.
        Bounds point;
        point.center = Vector3(model[3]);
        return point;
    }
    return m_mesh->LocalBounds().Transformed(model);
}

void MeshRenderer::AppendDrawItems(const Camera&, std::vector<DrawItem>& out) {
    const Material* material = ActiveMaterial();
    if (!m_mesh || material == nullptr || m_mesh->TriangleCount() == 0) return;
    // get() passes no ownership, so this renderer's mesh has to stay alive until the list is
    // consumed.
    out.push_back(DrawItem{m_mesh.get(), material, GetTransform().LocalToWorldMatrix(), SortingOrder()});
}

}  // namespace engine
