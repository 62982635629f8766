/*
 * Describes a complete skydiver as a chain of steps on a TemplateBuilder; Build simply runs that
 * chain. The height is settled first, so that mesh, bones and ragdoll table are computed from one
 * number. The skeleton step comes before the skin and the ragdoll, because both need the bones it
 * makes. The mesh and material are created once per description and captured by shared pointer, so
 * they are still there when the steps run after Describe has returned.
 */
#include "content/characters/SkydiverTemplate.h"

#include <cmath>
#include <memory>

#include "content/characters/SkydiverAnimations.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/animation/BlendShapes.h"
#include "engine/authoring/TemplateBuilder.h"
#include "engine/physics/HumanoidRagdoll.h"
#include "engine/physics/RagdollBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace freefall {

using namespace engine;

SceneObject& SkydiverTemplate::Build(World& world, std::string name, const SkydiverTemplateOptions& options) {
    return Describe(world, std::move(name), options).Build();
}

TemplateBuilder SkydiverTemplate::Describe(World& world, std::string name,
                                           const SkydiverTemplateOptions& options) {
    auto material = std::make_shared<Material>("Lit");
    material->SetName(name);
    float height = options.height;
    // The negated comparison also catches NaN, which fails every ordering test; infinity passes it
    // and is stopped by isfinite.
    if (!(height > 0.0f) || !std::isfinite(height)) {
        Log::Error("SkydiverTemplate '{0}': height {1} must be a positive number of metres; using {2}", name,
                   height, HumanoidSkeleton::REFERENCE_HEIGHT);
        height = HumanoidSkeleton::REFERENCE_HEIGHT;  // skeleton, skin and ragdoll all agree on it
    }
    std::shared_ptr<Mesh> mesh = HumanoidMeshBuilder::Build(options.look, height);
    const RagdollBuildOptions ragdoll{.layer = options.ragdollLayer, .kinematic = true};
    // The name is moved only here, after the material and the log line have read it. The skeleton
    // step captures world by reference, so the world must outlive the builder.
    return TemplateBuilder(world, std::move(name))
        .Do([&world, height](SceneObject& root) { HumanoidSkeleton::Build(world, root, height); })
        .Add<SkinnedMeshRenderer>([mesh, material](SkinnedMeshRenderer& renderer) {
            const HumanoidSkeleton skeleton = HumanoidSkeleton::Find(renderer.Owner());
            renderer.SetMesh(mesh);
            renderer.SetSharedMaterial(material);
            renderer.SetBones(SkinnedMeshRenderer::BonesOf(skeleton));
            renderer.SetRootBone(skeleton.Bone(HumanoidBone::Hips));
        })
        .Add<BlendShapes>([](BlendShapes& shapes) {
            shapes.AddShape(HumanoidMeshBuilder::BEARD_SHAPE);
            shapes.AddShape(HumanoidMeshBuilder::DEAD_SHAPE);
        })
        .Add<Animator>(
            [](Animator& animator) { animator.SetController(SkydiverAnimations::LoadController()); })
        .Do([height, ragdoll](SceneObject& root) {
            const std::vector<RagdollBoneSpec> table = HumanoidRagdoll::Table(height);
            RagdollBuilder::Build(root, table, ragdoll);
        });
}

}  // namespace freefall
