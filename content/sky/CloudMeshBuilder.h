#pragma once
// The mesh of one cloud: a flat cluster of faceted puffs, biggest in the middle, with a
// flattened base. Faces looking up take the cloud's white, faces looking down its soft
// shade, so the cloud reads as lit from above without any texture.
#include <memory>

#include "content/sky/CloudsTuning.h"
#include "engine/Math.h"

namespace engine {
class Mesh;
}

namespace freefall {

class CloudMeshBuilder {
public:
    static std::shared_ptr<engine::Mesh> Build(const CloudsTuning::Shape& shape, const engine::Color& top,
                                               const engine::Color& shade);
};

}  // namespace freefall
