/*
 * Turns each cloud shape of the tuning into a template object and keeps the list for later calls.
 * For returns the kept list while it is still whole and belongs to the world asked for, and
 * otherwise builds a new one, one Build call per shape. Build makes the mesh and the material
 * first, because the renderer and the Cloud component both receive that same material. The tuning
 * is read only while templates are being built.
 */
#include "content/sky/CloudTemplates.h"

#include <memory>

#include "ambient/Rotator.h"
#include "content/scenes/GameLayers.h"
#include "content/scenes/Palette.h"
#include "content/sky/CloudMeshBuilder.h"
#include "engine/authoring/TemplateBuilder.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "world/Cloud.h"

namespace freefall {

namespace {

// An empty list counts as not built, which is what makes the first call build. One template that
// is gone or sits in another world is enough to reject the whole list.
bool AllAliveIn(const std::vector<engine::Ref<engine::SceneObject>>& templates, const engine::World& world) {
    if (templates.empty()) return false;
    for (const engine::Ref<engine::SceneObject>& cloud : templates) {
        if (!cloud || &cloud->GetWorld() != &world) return false;
    }
    return true;
}

}  // namespace

engine::SceneObject& CloudTemplates::Build(engine::World& world, const CloudsTuning& tuning,
                                           const CloudsTuning::Shape& shape) {
    const engine::Color top = Palette::Get(tuning.colour);
    const engine::Color shade = Palette::Get(tuning.shade);
    // White goes in as the lit colour because the tuned colour is already on the material and
    // would otherwise tint lit faces twice. A face turned straight to the sun gets light 0.6 +
    // 0.55, clamped to 1, and stays pure white; one turned straight away gets 0.05 and is almost
    // all shade.
    std::shared_ptr<engine::Mesh> mesh =
        CloudMeshBuilder::Build(shape, engine::Color{1.0f, 1.0f, 1.0f, 1.0f}, shade);
    // The material carries the white (the fog fade turns its alpha); the faces' own
    // colours carry the shading, so the fade keeps the shade and no light greys them.
    auto material = std::make_shared<engine::Material>("Unlit");
    material->SetName(shape.name);
    material->SetColor(Cloud::BASE_COLOR, top);
    material->SetFloat(Cloud::RENDERING_MODE, 0.0f);

    return engine::TemplateBuilder(world, shape.name)
        .Layer(GameLayers::CLOUD)
        .Add<engine::SphereCollider>([&tuning](engine::SphereCollider& trigger) {
            // The trigger sits on the root, above the scaled child, so the random size given to
            // that child leaves this radius alone.
            trigger.SetRadius(tuning.triggerRadius);
            trigger.SetTrigger(true);
        })
        .Child(SCALE_CHILD,
               [&](engine::TemplateBuilder& scale) {
                   scale.Layer(GameLayers::CLOUD).Child("Visual", [&](engine::TemplateBuilder& visual) {
                       visual.Layer(GameLayers::CLOUD)
                           .Add<engine::MeshRenderer>(mesh, material)
                           .Add<Rotator>([&tuning](Rotator& spin) {
                               spin._speed = tuning.spinTurnsPerSecond;
                               spin._aroundAxis = Rotator::Axis::Y;
                               spin._playWhenActivated = true;
                           });
                   });
               })
        .Add<Cloud>([&tuning, material](Cloud& cloud) {
            cloud._apparitionTimeBounds = {tuning.apparitionTime[0], tuning.apparitionTime[1]};
            cloud._disapparitionTimeBounds = {tuning.disapparitionTime[0], tuning.disapparitionTime[1]};
            cloud._durationTimeBounds = {tuning.duration[0], tuning.duration[1]};
            cloud._scaleBounds = {tuning.scale[0], tuning.scale[1]};
            cloud.cloudFogSizeMultiplier = tuning.fogSizeMultiplier;
            cloud._cloudMaterial = material;
            // Both lookups need the children to exist when this runs. VISUAL_CHILD is a path, so
            // it has to match the names of the two nested children above.
            cloud._scaleRandomTransform =
                engine::Ref<engine::SceneObject>(cloud.Owner().FindChild(SCALE_CHILD));
            cloud._visual = engine::Ref<engine::SceneObject>(cloud.Owner().FindChild(VISUAL_CHILD));
        })
        .Build();
}

const std::vector<engine::Ref<engine::SceneObject>>& CloudTemplates::For(engine::World& world,
                                                                         const CloudsTuning& tuning) {
    // One list for the whole process, not one per world: asking for a second world replaces the
    // first world's entries. Callers get a reference to it, and a later rebuild changes what they
    // see.
    static std::vector<engine::Ref<engine::SceneObject>> cache;
    if (AllAliveIn(cache, world)) return cache;
    cache.clear();
    for (const CloudsTuning::Shape& shape : tuning.shapes) cache.emplace_back(&Build(world, tuning, shape));
    return cache;
}

}  // namespace freefall
