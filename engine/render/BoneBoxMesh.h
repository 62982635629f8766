#pragma once
// Low-poly skinned meshes made of one box per bone: quick stand-in characters for
// tests, benchmarks and demos, bound to the bones where they stand when built.
#include <memory>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class HumanoidSkeleton;
class SceneObject;

struct BoneBox {
    size_t bone = 0;  // index into the bone list
    // The box's long axis, in world space at bind time; the box is `thickness` across.
    Vector3 from{0.0f};
    Vector3 to{0.0f};
    float thickness = 0.1f;
    Color color = Colors::White;
};

class BoneBoxMesh {
public:
    // Each box moves rigidly with its bone; the bind poses come from the bones' current
    // world matrices and `rendererLocalToWorld`. Null (logged) for more than Mesh::MAX_BONES bones.
    static std::shared_ptr<Mesh> Build(std::span<const BoneBox> boxes, std::span<SceneObject* const> bones,
                                       const Matrix4& rendererLocalToWorld);
    // A figure on the standard humanoid (bones in HumanoidBone order), clothes in
    // `cloth`, face and hands in `skin`; scaled to the skeleton's size.
    static std::shared_ptr<Mesh> Humanoid(const HumanoidSkeleton& skeleton,
                                          const Matrix4& rendererLocalToWorld, const Color& cloth,
                                          const Color& skin);
};

}  // namespace engine
