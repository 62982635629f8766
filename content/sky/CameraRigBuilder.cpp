/*
 * Builds the level's camera from the tuning: first a pair of scene points for each view, then the
 * rig with its camera child, and last the references that later builders read from LevelParts. The
 * views come first because the rig needs the start view's position and the operator needs the
 * whole list. At the start the position is set on the rig and the rotation on the camera.
 */
#include "content/sky/CameraRigBuilder.h"

#include <fmt/format.h>

#include "camera/CameraOperator.h"
#include "camera/CameraShaker.h"
#include "camera/CameraTransitionTable.h"
#include "content/scenes/LevelParts.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioListener.h"
#include "engine/authoring/TemplateBuilder.h"
#include "engine/render/Camera.h"

namespace freefall {

namespace {

engine::Vector3 CameraPointToVector(const CameraRigTuning::Point& point) {
    return {point[0], point[1], point[2]};
}

engine::SceneObject& MakePoint(engine::World& world, engine::SceneObject& parent, const std::string& name,
                               const CameraRigTuning::Point& at) {
    engine::SceneObject& point = world.CreateObject(name, &parent);
    point.GetTransform().SetPosition(CameraPointToVector(at));
    return point;
}

}  // namespace

// Needs `parts.world` set, as it is dereferenced unchecked. The points and the rig are both
// created under `parts.root`, so they go when the level is unloaded.
void CameraRigBuilder::Build(LevelParts& parts, const CameraRigTuning& tuning) {
    engine::World& world = *parts.world;
    engine::SceneObject& points = world.CreateObject(VIEWS, parts.root);
    std::vector<CameraView> views;
    // -1 means that no view has matched the start name yet, and it stays -1 if the tuning lists no
    // views.
    int startIndex = -1;
    for (const CameraRigTuning::View& authored : tuning.views) {
        CameraView view;
        view.Name = authored.name;
        view.Anchor = engine::Ref<engine::SceneObject>(
            &MakePoint(world, points, fmt::format("{0}Anchor", authored.name), authored.anchor));
        view.Look = engine::Ref<engine::SceneObject>(
            &MakePoint(world, points, fmt::format("{0}Look", authored.name), authored.look));
        // Taken before the push, so the size is the index this view is about to get: the third
        // view finds two in the list and gets 2. If several views share the start name, the last
        // one wins.
        if (authored.name == tuning.startView) startIndex = static_cast<int>(views.size());
        views.push_back(std::move(view));
    }
    // An unknown start name falls back to the first view. With an empty list the index remains
    // negative, the rig is placed at the origin and the camera's rotation is left alone.
    if (startIndex < 0 && !views.empty()) {
        engine::Log::Warning("[CameraRig] no view named '{0}' to start in; starting in '{1}'",
                             tuning.startView, views.front().Name);
        startIndex = 0;
    }
    CameraTransitionTable table;
    CameraTransitionTable::Load(CameraTransitionTable::ShippedAssetPath(), table);

    // The rig starts where its first view will put it, so nothing jumps on the first step.
    const engine::Vector3 start =
        startIndex >= 0 ? views[static_cast<size_t>(startIndex)].AnchorPosition() : engine::Vector3{0.0f};
    // The callbacks capture locals by reference, which holds because the builder is a temporary
    // that ends with this statement. They must not be kept for later use.
    engine::SceneObject& rig =
        engine::TemplateBuilder(world, RIG)
            .At(start)
            .Child(CAMERA,
                   [&tuning](engine::TemplateBuilder& camera) {
                       camera.Tag(CAMERA)
                           .Add<engine::Camera>([&tuning](engine::Camera& lens) {
                               lens.SetFieldOfView(tuning.fieldOfView);
                               lens.SetClipPlanes(tuning.nearClip, tuning.farClip);
                               lens.SetClearFlags(engine::CameraClearFlags::Skybox);
                           })
                           .Add<CameraShaker>([&tuning](CameraShaker& shaker) {
                               shaker._size = tuning.shaker.size;
                               shaker._frequency = tuning.shaker.frequency;
                               shaker._duration = tuning.shaker.duration;
                               shaker._loop = tuning.shaker.loop;
                               shaker._useHaptics = tuning.shaker.useHaptics;
                           })
                           .Add<engine::AudioListener>();
                   })
            .Add<CameraOperator>([&views, &table, startIndex](CameraOperator& rigOperator) {
                // The operator is added after the camera child because it looks that child up by
                // name here. The result is used without a null check, so the child must keep the
                // name CAMERA and both of its components.
                engine::SceneObject* camera = rigOperator.Owner().FindChild(CAMERA);
                rigOperator._camera = camera->GetComponent<engine::Camera>();
                rigOperator._cameraShaker = camera->GetComponent<CameraShaker>();
                // Copied, not moved, since `views` is read again below for the first rotation.
                rigOperator._views = views;
                rigOperator._transitions = table.transitions;
                rigOperator._startViewIndex = startIndex;
            })
            .BuildObject(parts.root);

    CameraOperator* rigOperator = rig.GetComponent<CameraOperator>();
    // Turns the camera to its first view straight away, for the same reason that the rig was
    // placed at that view's anchor.
    if (startIndex >= 0) {
        const CameraView& first = views[static_cast<size_t>(startIndex)];
        if (engine::Transform* camera = rigOperator->CamTransform())
            camera->SetRotation(first.ViewRotation());
    }
    // The camera and shaker are taken from the operator, so later builders get the very objects
    // that it drives.
    parts.cameraOperator = rigOperator;
    parts.camera = rigOperator->_camera.Get();
    parts.cameraShaker = rigOperator->Shaker();
}

}  // namespace freefall
