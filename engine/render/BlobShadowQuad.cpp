#include "engine/render/BlobShadowQuad.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
constexpr int FALLOFF_SIZE = 64;
}  // namespace

BlobShadowQuad::BlobShadowQuad() {
    SetSharedMaterial(DefaultMaterial());
}

std::shared_ptr<Texture> BlobShadowQuad::FalloffTexture() {
    static const std::shared_ptr<Texture> texture = [] {
        auto t = std::make_shared<Texture>(FALLOFF_SIZE, FALLOFF_SIZE, Colors::White);
        std::vector<uint8_t> rgba(static_cast<size_t>(FALLOFF_SIZE) * FALLOFF_SIZE * 4, 255);
        for (int y = 0; y < FALLOFF_SIZE; ++y) {
            for (int x = 0; x < FALLOFF_SIZE; ++x) {
                // Pixel centres, so the picture is symmetric and the rim pixels are fully clear.
                const float dx = (static_cast<float>(x) + 0.5f) / FALLOFF_SIZE * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / FALLOFF_SIZE * 2.0f - 1.0f;
                const float r2 = std::min(dx * dx + dy * dy, 1.0f);
                // (1 - r²)² fades smoothly to nothing at the rim, with a soft, broad core.
                const float alpha = (1.0f - r2) * (1.0f - r2);
                rgba[(static_cast<size_t>(y) * FALLOFF_SIZE + x) * 4 + 3] =
                    static_cast<uint8_t>(alpha * 255.0f + 0.5f);
            }
        }
        t->SetPixels(rgba);
        return t;
    }();
    return texture;
}

std::shared_ptr<Material> BlobShadowQuad::DefaultMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Sprite");
        m->SetName("Blob Shadow");
        m->SetMode(RenderingMode::Transparent);
        m->SetTexture("_MainTex", FalloffTexture());
        return m;
    }();
    return material;
}

const std::shared_ptr<Mesh>& BlobShadowQuad::QuadMesh() {
    static const std::shared_ptr<Mesh> quad = Mesh::Plane(1.0f, 1);
    return quad;
}

Matrix4 BlobShadowQuad::QuadMatrix() const {
    // The lift is in world units along the object's up, whatever its scale.
    Matrix4 model =
        GetTransform().LocalToWorldMatrix() * TRS(Vec3::Zero, IDENTITY_ROTATION, Vector3{size, 1.0f, size});
    model[3] += Vector4(GetTransform().Rotation() * Vec3::Up * surfaceOffset, 0.0f);
    return model;
}

Bounds BlobShadowQuad::WorldBounds() const {
    // A millimetre all round, so the flat quad's box is never empty and holds its own corners.
    Bounds bounds = QuadMesh()->LocalBounds().Transformed(QuadMatrix());
    bounds.extents += Vector3{1e-3f};
    return bounds;
}

void BlobShadowQuad::AppendDrawItems(const Camera&, std::vector<DrawItem>& out) {
    const Material* material = ActiveMaterial();
    if (material == nullptr || size <= 0.0f || color.a <= 0.0f) return;
    out.push_back(DrawItem{QuadMesh().get(), material, QuadMatrix(), SortingOrder(), color});
}

}  // namespace engine
