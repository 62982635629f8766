#include "content/scenes/BootScene.h"

#include "content/scenes/GameLayers.h"
#include "content/scenes/LevelLibrary.h"
#include "content/sound/GameAudio.h"
#include "content/ui/GameUi.h"
#include "engine/EncryptedSettingsStore.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "foundation/Pool.h"
#include "game/GameController.h"
#include "input/TouchInputHandler.h"
#include "input/TouchManagerSettings.h"
#include "input/World.h"
#include "levels/LevelManager.h"
#include "levels/LevelSequenceByLoopAndStep.h"

namespace freefall {

namespace {

using VelmoraTools::TouchInput::TouchInputHandler;
using VelmoraTools::TouchInput::TouchManagerSettings;

void BuildTouchInput(engine::Scene& scene) {
    // The shared touch manager is built from the first handler's settings: drop one left
    // by an earlier world so this scene's settings and listeners start clean.
    TouchInputHandler::ResetTouchManager();
    engine::SceneObject& object = scene.CreateObject("TouchInput");
    TouchInputHandler& handler = object.AddComponent<TouchInputHandler>();
    TouchManagerSettings::Load(TouchManagerSettings::ShippedAssetPath(), handler.Settings);
    handler.autoEnabledOnStart = true;

    engine::SceneObject& planeObject = scene.CreateObject("WorldPlane");
    auto& plane = planeObject.AddComponent<engine::BoxCollider>(
        engine::Vector3(BootScene::PLANE_SIZE, 0.01f, BootScene::PLANE_SIZE));
    plane.SetEnabled(false);

    engine::SceneObject& pointerObject = scene.CreateObject("WorldPointer");
    pointerObject.GetTransform().SetPosition(engine::Vector3(0.0f, BootScene::POINTER_REACH, 0.0f));
    InputUtils::World& pointer = pointerObject.AddComponent<InputUtils::World>();
    pointer.WorldPlane = &plane;
}

}  // namespace

void BootScene::Build(engine::Scene& scene, LevelLibrary& library, int32_t startLevel) {
    engine::World& world = scene.GetWorld();
    // The screen's size is the process's, set by a window: a headless game has none, so it
    // drops whatever size an earlier window or test left and plays on the portrait default,
    // where the camera and the steering map touches the same way in every headless run.
    if (world.Options().headless) engine::Screen::Reset();
    GameLayers::Apply(world);
    if (startLevel > 0) {
        // Read by the game controller when it is created, as any saved progress is.
        engine::EncryptedSettingsStore::Shared().SetInt(GameController::PREF_LEVEL, startLevel - 1);
    }

    scene.CreateObject("Pool").AddComponent<Pool>();
    BuildTouchInput(scene);

    engine::SceneObject& levels = scene.CreateObject("LevelManager");
    levels.AddComponent<VelmoraTools::LevelManager>().SetLevelSequence(library.MakeSequence());
    scene.CreateObject("GameController").AddComponent<GameController>();

    BuildGameUi(world);
    BuildGameAudio(world);
}

void BootScene::BindPointer(InputUtils::World& pointer, engine::Camera* camera, float height) {
    pointer._camera = camera;
    if (engine::Collider* plane = pointer.WorldPlane.Get())
        plane->GetTransform().SetPosition(engine::Vector3(0.0f, height, 0.0f));
    pointer.GetTransform().SetPosition(engine::Vector3(0.0f, height + POINTER_REACH, 0.0f));
}

}  // namespace freefall
