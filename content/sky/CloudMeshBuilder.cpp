#include "content/sky/CloudMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/sky/FlatMeshBuilder.h"
#include "engine/Random.h"
#include "engine/render/Mesh.h"

namespace freefall {

std::shared_ptr<engine::Mesh> CloudMeshBuilder::Build(const CloudsTuning::Shape& shape,
                                                      const engine::Color& top, const engine::Color& shade) {
    engine::Random random(shape.seed);
    FlatMeshBuilder mesh;
    const int puffs = std::max(1, shape.puffs);
    const float halfWidth = std::max(shape.width, 0.1f) * 0.5f;
    const float height = std::max(shape.height, 0.1f);
    // The light is baked into the faces (the cloud material is unlit): mostly white, only
    // faces turned well away from the sun take the shade, so clouds stay bright from below.
    const engine::Vector3 sun = engine::Normalized(engine::Vector3{0.25f, 1.0f, 0.35f});
    const auto colour = [&top, &shade, &sun](const engine::Vector3& normal) {
        const float light = engine::Clamp01(0.6f + 0.55f * glm::dot(normal, sun));
        return engine::LerpColor(shade, top, light);
    };
    for (int i = 0; i < puffs; ++i) {
        // Puffs spread along x, the middle ones biggest and highest.
        const float along = puffs == 1 ? 0.0f : -1.0f + 2.0f * static_cast<float>(i) / (puffs - 1);
        const float size = height * (1.0f - 0.45f * std::abs(along)) * random.Range(0.85f, 1.1f);
        const engine::Vector3 centre{along * (halfWidth - size * 0.6f),
                                     size * 0.35f + random.Range(-0.1f, 0.1f) * height,
                                     random.Range(-0.5f, 0.5f) * std::max(shape.depth - size, 0.0f)};
        const engine::Vector3 radii{size * random.Range(1.05f, 1.3f), size * 0.85f,
                                    size * random.Range(0.9f, 1.15f)};
        mesh.Blob(centre, radii, 1, 0.12f, -0.45f, random, colour);
    }
    return mesh.Build();
}

}  // namespace freefall
