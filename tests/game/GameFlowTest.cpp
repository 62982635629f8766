// The game played end to end, headless: a boot scene (pool, SDK, touch handler and world
// pointer, the seven screens, level manager, game controller) loads a level scene
// (player, camera rig, enemy wave, obstacle planes, clouds, ground and the level run)
// built from box and sphere templates, and a scripted finger taps, steers and aims
// through a fall, a shoot and a fog phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "../ads/AdsTestServices.h"
#include "TestDataDir.h"
#include "ads/SDKSetup.h"
#include "camera/CameraOperator.h"
#include "camera/CameraShaker.h"
#include "engine/Application.h"
#include "engine/EncryptedSettingsStore.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/WidgetGroup.h"
#include "foundation/Pool.h"
#include "game/FogPhase.h"
#include "game/FreeFallObstacle.h"
#include "game/FreeFallingPhase.h"
#include "game/GameController.h"
#include "game/LD.h"
#include "game/LevelInfo.h"
#include "game/ShootPhase.h"
#include "game/WarningCanvas.h"
#include "input/TouchInputHandler.h"
#include "input/World.h"
#include "levels/LevelManager.h"
#include "levels/LevelSequenceByLoop.h"
#include "levels/SceneLevelData.h"
#include "menus/Body.h"
#include "menus/MenuList.h"
#include "menus/MenuManager.h"
#include "menus/States.h"
#include "menus/screens/AimTutorial.h"
#include "menus/screens/BlackScreen.h"
#include "menus/screens/DefeatScreen.h"
#include "menus/screens/LevelScreen.h"
#include "menus/screens/MoveTutorial.h"
#include "menus/screens/StartScreen.h"
#include "menus/screens/VictoryScreen.h"
#include "player/Aim.h"
#include "player/Hitbox.h"
#include "player/Hitboxes.h"
#include "player/Lifetime.h"
#include "player/Move.h"
#include "player/Player.h"
#include "player/Projectile.h"
#include "player/Shoot.h"
#include "player/Weapon.h"
#include "world/Cloud.h"
#include "world/CloudSpawner.h"
#include "world/EnemiesJettison.h"
#include "world/Enemy.h"
#include "world/Ground.h"
#include "world/ObstaclePlane.h"
#include "world/ObstacleSpawner.h"

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using freefall::LevelInfo;
using freefall::Player;
using VelmoraTools::Menus::Menu;
using VelmoraTools::Menus::States;
using Names = std::vector<std::string>;

namespace {

// One fixed step of the world, which is also one frame of the scripted player.
constexpr double FRAME = 1.0 / 60.0;
constexpr int BOOT_SCENE = 0;
constexpr int LEVEL_SCENE = 1;
// The world pointer's plane: horizontal, between the falling camera above the player and
// the shooting camera below it, so the finger moves on it in both views.
constexpr float PLANE_HEIGHT = 5.0f;
// The pointer's plane at height 5 lies 15 above this camera and 20 below the falling camera at 25.
// Moving either camera across the plane would leave the finger without a point to drag in that
// view.
constexpr float SHOOT_CAMERA_HEIGHT = -10.0f;
constexpr float FALL_CAMERA_HEIGHT = 25.0f;
// The reticle rides on the shooting camera's axis, on the pointer's plane.
constexpr float RETICLE_DEPTH = PLANE_HEIGHT - SHOOT_CAMERA_HEIGHT;
// Where the steering takes the player out of the obstacles' lane.
constexpr float DODGE_X = 3.0f;
constexpr int FINGER = 0;
// Where a player who does not aim leaves the reticle, sideways from the camera's axis.
constexpr float AIM_ASIDE = 4.0f;

// Holds the world, the scripted finger and the record of a run. The constructor prepares templates
// and phases and asks for the boot scene; the level scene is built again for each load. A test
// calls PlayUntil, which calls Play once per frame; Play looks at the game's state, moves or lifts
// the finger and steps the world, and Watch then notes what that frame showed.
class GameFlowTest : public ::testing::Test {
protected:
    // Shared screen, render and touch state is reset before the world does any work, so an earlier
    // test cannot leak into this one. Templates and phases come before the scene load because the
    // builders use them. The load is just requested here; the world has to be stepped before
    // BuildBoot has run.
    GameFlowTest() {
        engine::Screen::SetSize(540, 960);
        engine::RenderSettings::Reset();
        engine::RenderSettings::Current().skybox = sky;
        VelmoraTools::TouchInput::TouchInputHandler::ResetTouchManager();
        MakeTemplates();
        MakeDesign();
        world.Scenes().Register(BOOT_SCENE, "Boot", [this](engine::Scene& scene) { BuildBoot(scene); });
        world.Scenes().Register(LEVEL_SCENE, "Level1", [this](engine::Scene& scene) { BuildLevel(scene); });
        world.Scenes().LoadSceneAsync(BOOT_SCENE);
    }
    // Once the world is released, the reference called world must not be touched, so the remaining
    // lines deal with shared state outside it.
    ~GameFlowTest() override {
        // The world goes first: its touch consumers let go of the shared touch manager.
        m_world.reset();
        VelmoraTools::TouchInput::TouchInputHandler::ResetTouchManager();
        engine::RenderSettings::Reset();
        engine::Screen::Reset();
        engine::Application::SetTargetFrameRate(m_previousFrameRate);
    }

    // ---- Templates, made once per world and shared by every load of the level ----

    void MakeTemplates() {
        // An attacker: one hit zone on its body, a visual that grows in; it falls once dead.
        enemyTemplate = &world.CreateTemplate("Enemy");
        enemyTemplate->AddComponent<engine::Rigidbody>();
        enemyTemplate->AddComponent<engine::SphereCollider>(0.6f);
        freefall::Hitbox& zone = enemyTemplate->AddComponent<freefall::Hitbox>();
        freefall::Hitboxes& zones = enemyTemplate->AddComponent<freefall::Hitboxes>();
        zones._hitboxes = {engine::Ref<freefall::Hitbox>(&zone)};
        SceneObject& enemyVisual = world.CreateObject("Visual", enemyTemplate);
        // The renderer gets a mesh but no material, which is enough for a headless run.
        engine::MeshRenderer& enemyRenderer =
            enemyVisual.AddComponent<engine::MeshRenderer>(engine::Mesh::Sphere(0.6f), nullptr);
        freefall::Enemy& enemy = enemyTemplate->AddComponent<freefall::Enemy>();
        enemy._hitboxes = &zones;
        enemy._scaleTransform = &enemyVisual;
        enemy._visibilityRenderer = &enemyRenderer;
        // Equal lower and upper bounds leave no room for chance, so enemies behave alike from run
        // to run.
        enemy._gravityForceBounds = {2.5f, 2.5f};

        // An obstacle plane: a kinematic body tagged for hit zones, a visual and a warning.
        planeTemplate = &world.CreateTemplate("Jet");
        engine::Rigidbody& planeBody = planeTemplate->AddComponent<engine::Rigidbody>();
        // A kinematic body is moved by its component and is not pushed around by collisions, so
        // the obstacle holds its course. The enemy's body above keeps the default instead, since
        // it has to fall after death.
        planeBody.SetKinematic(true);
        planeBody.SetUseGravity(false);
        planeTemplate->AddComponent<engine::SphereCollider>(1.0f);
        planeTemplate->SetTag(std::string(freefall::ObstaclePlane::Tag));
        SceneObject& planeVisual = world.CreateObject("Visual", planeTemplate);
        SceneObject& sign = world.CreateObject("Warning", planeTemplate);
        sign.AddComponent<engine::WidgetGroup>();
        freefall::ObstaclePlane& plane = planeTemplate->AddComponent<freefall::ObstaclePlane>();
        plane._scaleTransform = &planeVisual;
        plane._warningCanvas = &sign.AddComponent<freefall::WarningCanvas>();
        plane._startAltitude = -5.0f;
        plane._endAltitude = 5.0f;

        // A cloud: a trigger sphere with a visual of its own material.
        cloudTemplate = &world.CreateTemplate("Cloud");
        cloudTemplate->AddComponent<engine::SphereCollider>(3.0f).SetTrigger(true);
        SceneObject& random = world.CreateObject("Random", cloudTemplate);
        SceneObject& cloudVisual = world.CreateObject("Visual", &random);
        // The renderer and the cloud component share this one material, so the component can find
        // and change what the visual shows.
        auto cloudMaterial = std::make_shared<engine::Material>();
        cloudMaterial->SetColor(freefall::Cloud::BASE_COLOR, {0.9f, 0.9f, 1.0f, 1.0f});
        cloudVisual.AddComponent<engine::MeshRenderer>(engine::Mesh::Sphere(), cloudMaterial);
        freefall::Cloud& cloud = cloudTemplate->AddComponent<freefall::Cloud>();
        // Each pair has equal ends, which fixes the times at 1, 5 and 1 seconds, 7 in total,
        // whatever the random numbers are.
        cloud._apparitionTimeBounds = {1.0f, 1.0f};
        cloud._durationTimeBounds = {5.0f, 5.0f};
        cloud._disapparitionTimeBounds = {1.0f, 1.0f};
        cloud._scaleRandomTransform = &random;
        cloud._visual = &cloudVisual;
        cloud._cloudMaterial = cloudMaterial;

        bulletTemplate = &world.CreateTemplate("Bullet");
        // With gravity off the bullet keeps its line, and the trigger collider lets it report an
        // overlap without shoving what it meets.
        bulletTemplate->AddComponent<engine::Rigidbody>().SetUseGravity(false);
        bulletTemplate->AddComponent<engine::SphereCollider>(0.1f).SetTrigger(true);
        bulletTemplate->AddComponent<freefall::Projectile>()._initialSpeed = 60.0f;
        bulletTemplate->AddComponent<freefall::Lifetime>()._lifetime = 2.0f;
    }

    // A fall phase with a plane in the player's lane and one beside it, a wave of three,
    // then fog.
    void MakeDesign() {
        using Element = freefall::FreeFallingPhase::FreeFallingPhaseElement;
        // Builds one phase element around its own new obstacle, so the two elements of the fall do
        // not share a position.
        const auto obstacle = [](const Vector3& position, float delay) {
            auto made = std::make_shared<freefall::FreeFallObstacle>();
            made->SetType(Element::EObstacleType::Jet);
            made->SetPosition(position);
            Element element;
            element._freeFallObstacle = std::move(made);
            element.Delay = delay;
            return element;
        };
        auto fall = std::make_shared<freefall::FreeFallingPhase>();
        fall->Duration = 7.0f;
        // The player starts at x 0 in the first plane's lane and dodges to x 3. That leaves 3
        // units to the first plane and 6 to the second at x -3, while the plane's radius of 1 and
        // the body's 0.5 touch at 1.5. Steering the other way would lead into the second plane.
        fall->SetElements({obstacle({0.0f, 0.0f, 0.0f}, 1.5f), obstacle({-DODGE_X, 0.0f, 0.0f}, 1.0f)});

        auto shoot = std::make_shared<freefall::ShootPhase>();
        shoot->Duration = 12.0f;
        // Three default elements make a wave of three enemies. The kill count and the pool counts
        // in the tests rest on this number.
        shoot->SetElements(std::vector<freefall::ShootPhase::ShootPhaseElement>(3));

        // Kept as a member because the first test compares the densest fog it saw with these
        // settings. The waits and fades add up to 0.2 + 0.5 + 1.5 + 0.5 = 2.7 seconds, well inside
        // the phase's 8.
        fog = std::make_shared<freefall::FogPhase>();
        fog->Duration = 8.0f;
        fog->SetDelayBeforeCloud(0.0f);
        fog->SetDelayBeforeFog(0.2f);
        fog->SetFogApparitionTime(0.5f);
        fog->SetFogDurationTime(1.5f);
        fog->SetFogDisapparitionTime(0.5f);
        fog->SetFogDensity(0.05f);
        fog->SetFogSkyboxGreyOpacity(0.6f);

        design = std::make_shared<freefall::LD>();
        // Positions here are the phase indices that Watch records: 0 for the fall, 1 for the wave
        // and 2 for the fog. Index 3 then means that the list has run out and the ending has
        // begun.
        design->phases = {fall, shoot, fog};
    }

    // ---- The boot scene ----

    template <class T>
    T& AddScreen(SceneObject& ui, const std::string& name, bool showAtInit = false) {
        // The screen and its body sit on separate objects, the body one level below with its own
        // rectangle and alpha group. The links are made before the screen is returned, so the
        // caller can put it straight into the menu list.
        SceneObject& object = world.CreateObject(name, &ui);
        object.AddComponent<engine::LayoutRect>();
        T& screen = object.AddComponent<T>();
        screen.SetShowAtInit(showAtInit);
        SceneObject& bodyObject = world.CreateObject(name + "Body", &object);
        auto& body = bodyObject.AddComponent<VelmoraTools::Menus::Body>();
        body.SetLayoutRect(&bodyObject.AddComponent<engine::LayoutRect>());
        body.SetAlphaGroup(&bodyObject.AddComponent<engine::WidgetGroup>());
        screen.SetBody(&body);
        return screen;
    }

    // Fills the scene that stays loaded while levels come and go. Whatever has to outlive a level,
    // such as the pool, the screens and the level manager, is created here, and its address is
    // kept in the fixture's fields.
    void BuildBoot(engine::Scene& scene) {
        pool = &scene.CreateObject("Pool").AddComponent<freefall::Pool>();
        DulmoSDK::SDKSetup::SetupSDK(world);
        scene.CreateObject("TouchInput")
            .AddComponent<VelmoraTools::TouchInput::TouchInputHandler>()
            .Initialise();

        SceneObject& planeObject = scene.CreateObject("WorldPlane");
        planeObject.GetTransform().SetPosition({0.0f, PLANE_HEIGHT, 0.0f});
        engine::BoxCollider& plane =
            planeObject.AddComponent<engine::BoxCollider>(Vector3{400.0f, 0.01f, 400.0f});
        // The collider is disabled so bodies and shots in the level do not run into this wide,
        // thin sheet. The pointer receives it directly through WorldPlane.
        plane.SetEnabled(false);
        SceneObject& pointerObject = scene.CreateObject("WorldPointer");
        // Far from the plane: its distance bounds every cast from the camera.
        pointerObject.GetTransform().SetPosition({0.0f, 500.0f, 0.0f});
        // Play takes a null here as the sign that the boot scene has not been built yet, so this
        // field must be set in this builder and nowhere earlier.
        pointer = &pointerObject.AddComponent<InputUtils::World>();
        pointer->WorldPlane = &plane;

        SceneObject& ui = scene.CreateObject("UI");
        // The black screen is the one screen shown from the start; the others wait until the game
        // calls for them.
        black = &AddScreen<freefall::BlackScreen>(ui, "BlackScreen", true);
        start = &AddScreen<freefall::StartScreen>(ui, "StartScreen");
        levelScreen = &AddScreen<freefall::LevelScreen>(ui, "LevelScreen");
        moveTutorial = &AddScreen<freefall::MoveTutorial>(ui, "MoveTutorial");
        aimTutorial = &AddScreen<freefall::AimTutorial>(ui, "AimTutorial");
        victory = &AddScreen<freefall::VictoryScreen>(ui, "VictoryScreen");
        defeat = &AddScreen<freefall::DefeatScreen>(ui, "DefeatScreen");
        auto& menus = ui.AddComponent<VelmoraTools::Menus::MenuManager>();
        VelmoraTools::Menus::MenuList list;
        list.SetBlackScreen(black);
        list.SetStartScreen(start);
        list.SetLevelScreen(levelScreen);
        list.SetMoveTutorial(moveTutorial);
        list.SetAimTutorial(aimTutorial);
        list.SetVictoryScreen(victory);
        list.SetDefeatScreen(defeat);
        menus.SetMenuList(list);

        levels = &scene.CreateObject("Levels").AddComponent<VelmoraTools::LevelManager>();
        // A single record is enough because the sequence loops. After a win the request is for
        // index 1, which comes round to this same record, so the next level is again built by
        // BuildLevel.
        auto record = std::make_shared<VelmoraTools::SceneLevelData>();
        record->SetId("level1");
        record->SetSceneIndex(LEVEL_SCENE);
        auto sequence = std::make_shared<VelmoraTools::LevelSequenceByLoop>();
        sequence->SetLevelsData({record});
        levels->SetLevelSequence(sequence);

        // Added last, when the menus, the SDK and the level manager it works with are already in
        // the scene.
        scene.CreateObject("Game").AddComponent<freefall::GameController>();
    }

    // ---- The level scene ----

    SceneObject& Child(const std::string& name, SceneObject& parent,
                       const Vector3& position = Vector3(0.0f)) {
        // The position is in world space even though the object has a parent. The gun and its
        // muzzle are both given height 0.8 and so share one place, and the camera given the rig's
        // own height has no offset from the rig.
        SceneObject& made = world.CreateObject(name, &parent);
        made.GetTransform().SetPosition(position);
        return made;
    }

    void BuildLevel(engine::Scene& scene) {
        SceneObject& root = scene.CreateObject("Level");
        // The level stays inactive while it is put together. Its components refer to each other in
        // both directions, and waking one of them early would let it run with links that are still
        // empty.
        root.SetActive(false);

        // The player: a steered rig carrying both stances and the character, whose one hit
        // zone is also what clouds recognise as the player.
        SceneObject& steer = Child("Steer", root);
        // Both stances and the player hang from the steered object, so moving that one object
        // carries them along together and the stances stay in place relative to the player.
        SceneObject& fallStance = Child("FallStance", steer);
        SceneObject& shootStance = Child("ShootStance", steer);
        SceneObject& playerObject = Child("Player", steer);
        // The tag is put on the player and again on the body below, because the body is the object
        // that carries the collider.
        playerObject.SetTag(freefall::Cloud::PLAYER_TAG);
        SceneObject& bodyObject = Child("Body", playerObject);
        bodyObject.SetTag(freefall::Cloud::PLAYER_TAG);
        bodyObject.AddComponent<engine::Rigidbody>().SetKinematic(true);
        engine::SphereCollider& bodyCollider = bodyObject.AddComponent<engine::SphereCollider>(0.5f);
        freefall::Hitbox& bodyZone = bodyObject.AddComponent<freefall::Hitbox>();
        freefall::Hitboxes& playerZones = playerObject.AddComponent<freefall::Hitboxes>();
        playerZones._hitboxes = {engine::Ref<freefall::Hitbox>(&bodyZone)};

        SceneObject& gunObject = Child("Gun", playerObject, {0.0f, 0.8f, 0.0f});
        SceneObject& muzzle = Child("Muzzle", gunObject, {0.0f, 0.8f, 0.0f});
        freefall::Shoot& gun = gunObject.AddComponent<freefall::Shoot>();
        auto weapon = std::make_shared<freefall::Weapon>();
        weapon->_firerate = 5.0f;
        weapon->_dps = 250.0f;
        weapon->SetProjectile(bulletTemplate);
        gun._weapon = weapon;
        gun._cannonMouth = &muzzle;
        // The player's own body is ignored by the gun, and by the aim further down, so neither
        // takes the player for a target.
        gun._ignoreColliders = {engine::Ref<engine::Collider>(&bodyCollider)};

        freefall::Move& move = Child("Move", root).AddComponent<freefall::Move>();
        // Move shifts the steered parent, not the player itself. Its limits of -4 to 4 on x leave
        // room for the dodge to 3; with tighter limits the scripted player would never arrive.
        move._moveTransform = &steer;
        move._clampX = {-4.0f, 4.0f};
        move._clampY = {-4.0f, 4.0f};

        // The camera rig and its three views; the reticle rides on the camera.
        SceneObject& rig = Child("CameraRig", root, {0.0f, FALL_CAMERA_HEIGHT, 0.0f});
        SceneObject& cameraObject = Child("Camera", rig, {0.0f, FALL_CAMERA_HEIGHT, 0.0f});
        cameraObject.SetTag("MainCamera");
        engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
        freefall::CameraShaker& shaker = cameraObject.AddComponent<freefall::CameraShaker>();
        SceneObject& aimRig = world.CreateObject("AimRig", &cameraObject);
        // A local position is needed here, along the camera's own axis, which is why Child is not
        // used. With the shooting camera at -10 looking straight up, 15 units ahead is height 5,
        // exactly the pointer's plane, so the finger and the reticle can be compared directly.
        aimRig.GetTransform().SetLocalPosition({0.0f, 0.0f, RETICLE_DEPTH});
        SceneObject& reticle = world.CreateObject("Reticle", &aimRig);
        freefall::Aim& aim = reticle.AddComponent<freefall::Aim>();
        aim._aimMask = 1u << freefall::Hitbox::HitboxLayer;
        aim._clampXratioed = engine::AnimationCurve::Constant(0.0f, 4.0f, 20.0f);
        aim._clampY = {-20.0f, 20.0f};
        aim._ignoreColliders = {engine::Ref<engine::Collider>(&bodyCollider)};

        SceneObject& shootAnchor = Child("ShootAnchor", root, {0.0f, SHOOT_CAMERA_HEIGHT, 0.0f});
        SceneObject& skyAbove = Child("SkyAbove", root, {0.0f, 40.0f, 0.0f});
        SceneObject& fallAnchor = Child("FallAnchor", root, {0.0f, FALL_CAMERA_HEIGHT, 0.0f});
        SceneObject& below = Child("Below", root, {0.0f, -40.0f, 0.0f});
        SceneObject& deadAnchor = Child("DeadAnchor", root, {0.0f, 4.0f, -12.0f});
        freefall::CameraOperator& cameraOperator = rig.AddComponent<freefall::CameraOperator>();
        cameraOperator._camera = &camera;
        cameraOperator._cameraShaker = &shaker;
        const auto view = [](const char* name, SceneObject& anchor, SceneObject& look, const Vector3& up) {
            freefall::CameraView made;
            made.Name = name;
            made.Anchor = &anchor;
            made.Look = &look;
            made.RotationUp = up;
            return made;
        };
        // The first two views look straight up and straight down. World up would be parallel to
        // those directions and could not fix the camera's roll, so forward serves as up instead.
        // The view of the dead player looks sideways and can use the ordinary up.
        cameraOperator._views = {view(LevelInfo::VIEW_SHOOT, shootAnchor, skyAbove, engine::Vec3::Forward),
                                 view(LevelInfo::VIEW_FALL, fallAnchor, below, engine::Vec3::Forward),
                                 view(LevelInfo::VIEW_DEAD, deadAnchor, playerObject, engine::Vec3::Up)};
        // Index 1 is the fall view, matching the phase that the level opens with.
        cameraOperator._startViewIndex = 1;
        // The game goes from falling to shooting and back again for the fog, so both directions
        // are listed. The player can die in either view, and each therefore has its own way to the
        // death view.
        for (const auto& [from, to] : {std::pair{LevelInfo::VIEW_FALL, LevelInfo::VIEW_SHOOT},
                                       std::pair{LevelInfo::VIEW_SHOOT, LevelInfo::VIEW_FALL},
                                       std::pair{LevelInfo::VIEW_FALL, LevelInfo::VIEW_DEAD},
                                       std::pair{LevelInfo::VIEW_SHOOT, LevelInfo::VIEW_DEAD}}) {
            freefall::CameraTransition transition;
            transition._from = from;
            transition._to = to;
            transition._duration = 0.5f;
            cameraOperator._transitions.push_back(transition);
        }

        Player& player = playerObject.AddComponent<Player>();
        player._aim = &aim;
        player._shoot = &gun;
        player._hitboxes = &playerZones;
        player._freefallTransformRef = &fallStance;
        player._shootTransformRef = &shootStance;
        // The player holds the gun and the gun holds the player, so this second half of the link
        // has to wait until the player component exists.
        gun._player = &player;

        // The wave: a transport plane crossing high above and dropping along the middle.
        SceneObject& mid = Child("JettisonMid", root);
        freefall::EnemiesJettison& jettison =
            Child("Jettison", root).AddComponent<freefall::EnemiesJettison>();
        jettison._mid = &mid;
        // The transport crosses 30 units at height 14, from x -15 to 15. The drop points at -2 and
        // 2 take up just the middle 4 units, which puts the wave roughly above the player.
        jettison._start = &Child("PlaneStart", mid, {-15.0f, 14.0f, 0.0f});
        jettison._end = &Child("PlaneEnd", mid, {15.0f, 14.0f, 0.0f});
        jettison._spawnStart = &Child("DropStart", mid, {-2.0f, 14.0f, 0.0f});
        jettison._spawnEnd = &Child("DropEnd", mid, {2.0f, 14.0f, 0.0f});
        jettison._plane = &Child("TransportPlane", root);
        jettison._spawnEnemyAltitudeOffset = 2.0f;
        // With a single template there is no choice to make, and the tests can look up the whole
        // wave in the pool under that one original.
        jettison._enemyTemplates = {engine::Ref<SceneObject>(enemyTemplate)};

        freefall::ObstacleSpawner& obstacles =
            Child("Obstacles", root).AddComponent<freefall::ObstacleSpawner>();
        obstacles._planeTemplates = {engine::Ref<SceneObject>(planeTemplate)};

        // Ordinary clouds rise far off to the side; the fog cloud rises through the player.
        freefall::CloudSpawner& clouds = Child("Clouds", root).AddComponent<freefall::CloudSpawner>();
        clouds._cloudTemplates = {engine::Ref<SceneObject>(cloudTemplate)};
        clouds._spawnPoints = {engine::Ref<SceneObject>(&Child("CloudPoint", root, {25.0f, -30.0f, 25.0f}))};

        freefall::Ground& ground =
            Child("Ground", root, {0.0f, -200.0f, 0.0f}).AddComponent<freefall::Ground>();
        ground._maxAltitude = -20.0f;

        // Added after the parts it directs, so each reference can be filled in at once. The ground
        // material belongs to the fixture and not to the level, which lets a test read its colour
        // afterwards.
        LevelInfo& run = root.AddComponent<LevelInfo>();
        run._LD = design;
        run._player = &player;
        run._enemiesJettison = &jettison;
        run._obstacleSpawner = &obstacles;
        run._cloudSpawner = &clouds;
        run._ground = &ground;
        run._groundIslandMaterial = groundMaterial;
        run._switchOnAllEnemiesDied = true;
        // Activation comes last: from here the components wake with their links complete.
        root.SetActive(true);
    }

    // ---- The finger ----

    engine::InjectedInputSource& Touches() { return engine::InputSystem::Of(world).Injected(); }

    // With the 540 by 960 screen set in the constructor this is (270, 480).
    static Vector2 Centre() {
        return {static_cast<float>(engine::Screen::Width()) * 0.5f,
                static_cast<float>(engine::Screen::Height()) * 0.5f};
    }

    // The scripted play advances the world through here, so Watch sees each frame. Stepping the
    // world directly would leave gaps in the recorded phases and peaks.
    void Step() {
        world.StepFixed(1);
        Watch();
    }

    // A touch down and up, a frame each.
    void Tap() {
        // A finger still down from dragging is lifted first, because the tap uses the same touch
        // id. The tap ends its own touch, so m_fingerDown correctly stays false throughout.
        Lift();
        Touches().BeginTouch(FINGER, Centre());
        Step();
        Touches().EndTouch(FINGER);
        Step();
    }

    // Does nothing when the finger is already up, so Play can call it on any idle frame without
    // sending a stray end of touch.
    void Lift() {
        if (!m_fingerDown) return;
        Touches().EndTouch(FINGER);
        m_fingerDown = false;
    }

    // Puts the finger down at the centre, or moves it so that its point on the pointer's
    // plane goes `offset` further (in the plane).
    void Drag(const Vector3& offset) {
        // The first call after a lift just places the finger and ignores the offset, since a drag
        // needs a starting point. Later calls move it. Without a camera there is no way to turn a
        // point into a pixel, so the finger is left as it was.
        engine::Camera* camera = pointer->Camera();
        if (camera == nullptr) return;
        if (!m_fingerDown) {
            Touches().BeginTouch(FINGER, Centre());
            m_fingerDown = true;
            m_fingerPoint = pointer->GetWorld(Centre());
            return;
        }
        // The height of the offset is dropped to keep the point on the plane. An offset of (0.2,
        // 3, 0) moves it 0.2 along x and nothing else.
        m_fingerPoint += Vector3(offset.x, 0.0f, offset.z);
        // The finger is remembered as a point in the world and turned into a pixel anew each time.
        // If the camera moves, the pixel changes while the point holds still, so the camera's
        // motion alone does not count as a drag.
        const Vector3 pixel = camera->WorldToScreenPoint(m_fingerPoint);
        Touches().MoveTouch(FINGER, {pixel.x, pixel.y});
    }

    // Shortens the offset without turning it: (3, 0, 0) limited to 0.2 becomes (0.2, 0, 0). A zero
    // offset is never longer than a positive limit, so it is returned unchanged and no division by
    // zero takes place.
    static Vector3 Limited(Vector3 offset, float most) {
        const float length = engine::Magnitude(offset);
        return length > most ? offset * (most / length) : offset;
    }

    // The nearest enemy still alive, or null.
    freefall::Enemy* NearestEnemy(const Vector3& from) {
        // Needs a running level, because the result of Run is used without a check. Play calls
        // this after it has found an aiming player, which means there is a level.
        freefall::EnemiesJettison* jettison = Run()->Jettison();
        freefall::Enemy* nearest = nullptr;
        float best = 0.0f;
        // References can point to enemies that are already gone, so each is resolved and tested
        // before use. The test for a null nearest lets the first living enemy in whatever its
        // distance, which makes the starting value of best irrelevant.
        for (const auto& ref : jettison->CurrentEnemies()) {
            freefall::Enemy* enemy = ref.Get();
            if (enemy == nullptr || enemy->IsDead()) continue;
            const float distance = engine::Distance(enemy->GetTransform().Position(), from);
            if (nearest == nullptr || distance < best) {
                nearest = enemy;
                best = distance;
            }
        }
        return nearest;
    }

    // One frame of a player who reads each tutorial until the game has frozen, then taps
    // it away; steers out of the obstacles' lane while falling; and while aiming drags the
    // reticle onto the nearest enemy if `aims`, else away from them all.
    void Play(bool aims) {
        if (pointer == nullptr) {
            Step();  // the boot scene is still loading
            return;
        }
        // A tutorial that is still coming to its freeze gets a plain step, and the tap waits until
        // the time scale is exactly 0. Returning here keeps steering and aiming input away from
        // the game while a tutorial is shown, and the counter tells the test how many were tapped.
        for (Menu* tutorial : {static_cast<Menu*>(moveTutorial), static_cast<Menu*>(aimTutorial)}) {
            if (tutorial->State() == States::Shown) {
                if (world.GetTime().TimeScale() == 0.0) {
                    ++tutorialsTapped;
                    Tap();
                } else {
                    Step();
                }
                return;
            }
        }
        LevelInfo* run = Run();
        // There may be no level between two loads. The null is passed down this chain, so such a
        // frame ends with the finger lifted and one ordinary step.
        Player* player = run != nullptr ? run->Player() : nullptr;
        freefall::Move* move = player != nullptr ? player->Move() : nullptr;
        if (player != nullptr && player->State() == Player::EState::FreeFall && move != nullptr &&
            move->IsEnabled()) {
            // Heads for x 3 and z 0 in small moves. From x 0 the wanted offset is 3 and gets cut
            // to 0.2; close to the goal the offset shrinks to what is left, so the player settles
            // there and does not swing past.
            const Vector3 at = move->_moveTransform->GetTransform().Position();
            Drag(Limited(Vector3(DODGE_X - at.x, 0.0f, -at.z), 0.2f));
        } else if (player != nullptr && player->State() == Player::EState::Aiming &&
                   player->Aim()->IsEnabled()) {
            const Vector3 reticle = player->Aim()->GetTransform().Position();
            engine::Camera* camera = pointer->Camera();
            freefall::Enemy* enemy = aims ? NearestEnemy(reticle) : nullptr;
            if (camera == nullptr) {
                Lift();
            } else if (!aims) {
                // Looks away: the reticle off to the side, clear of the wave closing in.
                const Vector3 aside =
                    camera->GetTransform().Position() + Vector3(AIM_ASIDE, RETICLE_DEPTH, 0.0f);
                Drag(Limited(aside - reticle, 0.5f));
            } else if (enemy != nullptr) {
                // Where the camera's line to the enemy crosses the reticle's plane.
                const Vector3 eye = camera->GetTransform().Position();
                const Vector3 toEnemy = enemy->GetTransform().Position() - eye;
                // Scales the line from the camera to the enemy so that it ends at the reticle's
                // height. With the camera at (0, -10, 0), the reticle at height 5 and an enemy at
                // (2, 20, 0), the factor is 15 / 30 = 0.5 and the point is (1, 5, 0). The enemy
                // must not be level with the camera, or the division has no answer.
                const Vector3 onPlane = eye + toEnemy * ((reticle.y - eye.y) / toEnemy.y);
                Drag(Limited(onPlane - reticle, 0.5f));
            } else {
                // With no living enemy the finger stays down and its point does not move, so the
                // reticle gets no new push.
                Drag(Vector3(0.0f));
            }
        } else {
            Lift();
        }
        Step();
    }

    // Plays frame by frame until the condition holds and returns false once the given game seconds
    // have run out. The condition is tested before the clock, so one that already holds returns
    // true without a step, and one met on the last frame still counts.
    template <class Done>
    bool PlayUntil(Done done, double seconds, bool aims) {
        const double until = Now() + seconds;
        while (!done()) {
            if (Now() > until) return false;
            Play(aims);
        }
        return true;
    }

    // ---- What the run leaves behind ----

    void Watch() {
        if (LevelInfo* run = Run()) {
            // An index is added just when it differs from the last one, so frames in phases 0, 0,
            // 1, 1 are stored as 0, 1. Frames before the level has started are left out, as their
            // index says nothing about play.
            if (run->HasStarted() && (phases.empty() || phases.back() != run->PhaseIndex()))
                phases.push_back(run->PhaseIndex());
            if (run->IsFogEffectRunning()) sawFogEffect = true;
        }
        // Peaks are kept because fog, planes and enemies are gone again by the time the test
        // looks.
        maxFogDensity = std::max(maxFogDensity, engine::RenderSettings::Current().fogDensity);
        maxSkyFill = std::max(maxSkyFill, sky->GetFloat(LevelInfo::FOG_FILL));
        if (const freefall::Pool::PoolData* planes =
                pool != nullptr ? pool->FindPool(*planeTemplate) : nullptr)
            maxPlanesOut = std::max(maxPlanesOut, planes->Alive.size());
        if (const freefall::Pool::PoolData* enemies =
                pool != nullptr ? pool->FindPool(*enemyTemplate) : nullptr)
            maxEnemiesOut = std::max(maxEnemiesOut, enemies->Alive.size());
    }

    // Existence is checked before the instance is asked for, so callers get a plain null while no
    // level is loaded.
    LevelInfo* Run() const { return LevelInfo::Exists() ? LevelInfo::Instance() : nullptr; }
    double Now() const { return world.GetTime().GameTime(); }
    // The template must have been used by the pool at least once, since the lookup result is
    // dereferenced unchecked. Watch runs from the first frame on and therefore does its own lookup
    // with a null test.
    const freefall::Pool::PoolData& Pooled(const SceneObject& original) const {
        return *pool->FindPool(original);
    }
    // The result is -1 when nothing has been saved, which differs from a saved index of 0.
    static int32_t SavedLevel() { return engine::EncryptedSettingsStore::Shared().GetInt("Level", -1); }
    std::vector<int32_t> LoadRequests() const {
        std::vector<int32_t> indices;
        for (const auto& request : levels->LoadingLevelsInfo()) indices.push_back(request._index);
        return indices;
    }

    // Boots and waits for the level's start screen, ready for its tap.
    bool BootToStartScreen() {
        // The start pointer is null until the boot scene has been built, so it is tested before
        // its state. The screen is left untapped, which lets a test check the level before it
        // starts.
        return PlayUntil([&] { return start != nullptr && start->State() == States::Shown; }, 5.0, false);
    }

    static void Report(const char* run, double gameSeconds, std::chrono::steady_clock::duration wall) {
        // Wall time goes to the console alone, as it varies from machine to machine. Game time is
        // also recorded as a test property, under a key such as WonGameSeconds.
        const double wallSeconds = std::chrono::duration<double>(wall).count();
        std::cout << "[ game run ] " << run << ": " << gameSeconds << " game seconds, " << wallSeconds
                  << " s wall time\n";
        ::testing::Test::RecordProperty(std::string(run) + "GameSeconds", std::to_string(gameSeconds));
    }

    int m_previousFrameRate = engine::Application::TargetFrameRate();
    TestDataDir data;
    AdsTestServices services;
    std::shared_ptr<engine::Material> sky = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> groundMaterial = std::make_shared<engine::Material>();
    // Held by a pointer so the destructor can end the world early, ahead of the shared resets. It
    // is declared after the data folder, the services and the materials, so they are ready before
    // it is made.
    std::unique_ptr<engine::World> m_world = std::make_unique<engine::World>(
        engine::WorldOptions{.seed = 3, .fixedDeltaTime = FRAME, .headless = true});
    // Bound to the object above, so it must stay declared after m_world.
    engine::World& world = *m_world;

    SceneObject* enemyTemplate = nullptr;
    SceneObject* planeTemplate = nullptr;
    SceneObject* cloudTemplate = nullptr;
    SceneObject* bulletTemplate = nullptr;
    std::shared_ptr<freefall::FogPhase> fog;
    std::shared_ptr<freefall::LD> design;

    // These point into the boot scene and are null until it is built. That scene stays loaded when
    // a level is replaced, so they remain usable across a reload, unlike pointers into the level.
    freefall::Pool* pool = nullptr;
    InputUtils::World* pointer = nullptr;
    freefall::BlackScreen* black = nullptr;
    freefall::StartScreen* start = nullptr;
    freefall::LevelScreen* levelScreen = nullptr;
    freefall::MoveTutorial* moveTutorial = nullptr;
    freefall::AimTutorial* aimTutorial = nullptr;
    freefall::VictoryScreen* victory = nullptr;
    freefall::DefeatScreen* defeat = nullptr;
    VelmoraTools::LevelManager* levels = nullptr;

    std::vector<int> phases;
    bool sawFogEffect = false;
    float maxFogDensity = 0.0f;
    float maxSkyFill = 0.0f;
    size_t maxPlanesOut = 0;
    size_t maxEnemiesOut = 0;
    int tutorialsTapped = 0;

private:
    bool m_fingerDown = false;
    // Meaningful while the finger is down; the next touch sets it afresh from the centre of the
    // screen.
    Vector3 m_fingerPoint{0.0f};
};

}  // namespace

TEST_F(GameFlowTest, AWonLevelRunsItsPhasesInOrderThenTheVictoryTapLoadsTheNextLevel) {
    const auto wallStart = std::chrono::steady_clock::now();
    ASSERT_TRUE(BootToStartScreen());
    LevelInfo* run = Run();
    ASSERT_NE(run, nullptr);
    // Unlike the plain pointer, this reference turns null when its target is destroyed. After the
    // reload it is the one way left to ask about the old level.
    const engine::Ref<LevelInfo> held(run);
    EXPECT_EQ(LoadRequests(), (std::vector<int32_t>{0}));
    EXPECT_FALSE(run->HasStarted());

    Tap();
    ASSERT_TRUE(run->HasStarted()) << "the start screen's tap begins the level";
    const double startedAt = Now();
    // Stops on a death as well as on victory, so a lost run fails at once with its phase named and
    // does not wait out the 90 seconds.
    ASSERT_TRUE(
        PlayUntil([&] { return victory->State() == States::Shown || run->IsPlayerDead(); }, 90.0, true));
    ASSERT_FALSE(run->IsPlayerDead()) << "died in phase " << run->PhaseIndex();
    const double played = Now() - startedAt;
    Report("Won", played, std::chrono::steady_clock::now() - wallStart);

    EXPECT_EQ(phases, (std::vector<int>{0, 1, 2, 3})) << "fall, shoot, fog, then the ending";
    EXPECT_EQ(tutorialsTapped, 2) << "the steering and aiming tutorials, once each";
    EXPECT_FALSE(run->IsPlayerDead());
    EXPECT_EQ(run->Kills, 3);
    EXPECT_NEAR(run->Owner().FindChild("Steer")->GetTransform().Position().x, 0.0f, 1e-3f)
        << "steering slid back to the centre once the shooting began";

    // Planes and enemies came from the pool and all went back to it.
    EXPECT_EQ(maxPlanesOut, 2u);
    // Two planes out at the peak, none out now and two put away: the copies that were handed out
    // have come back. The same sum is done for the three enemies.
    EXPECT_EQ(Pooled(*planeTemplate).Alive.size(), 0u);
    EXPECT_EQ(Pooled(*planeTemplate).Destroyed.Count(), 2u);
    EXPECT_EQ(maxEnemiesOut, 3u);
    EXPECT_EQ(Pooled(*enemyTemplate).Alive.size(), 0u);
    EXPECT_EQ(Pooled(*enemyTemplate).Destroyed.Count(), 3u);
    // How many bullets are fired depends on how the aiming goes, so the test asks just for more
    // than none.
    EXPECT_GT(Pooled(*bulletTemplate).NextIndex(), 0);

    // The fog came in full and went away without a trace.
    EXPECT_TRUE(sawFogEffect);
    // The peak has to match the configured density, which shows that the fade ran to its full
    // value and did not overshoot it.
    EXPECT_FLOAT_EQ(maxFogDensity, fog->FogDensity());
    EXPECT_FLOAT_EQ(maxSkyFill, fog->FogSkyboxGreyOpacity());
    EXPECT_EQ(engine::RenderSettings::Current().fogDensity, 0.0f);
    EXPECT_EQ(groundMaterial->GetColor(LevelInfo::GROUND_COLOR).a, 1.0f);
    EXPECT_FALSE(run->IsInFog());

    EXPECT_FALSE(levelScreen->IsDisplayed());
    EXPECT_FALSE(defeat->IsDisplayed());
    EXPECT_EQ(services.Names(), (Names{"Start Level_0001", "Complete Level_0001", "Time:Level_0001"}));
    // The first level has index 0, so a win stores 1, the index of the level to play next.
    EXPECT_EQ(SavedLevel(), 1);

    // The victory tap loads the next level in place of this one.
    Tap();
    // The start screen lives in the boot scene and appears again for the new level, which makes it
    // the signal that the reload is complete. The old run pointer must not be used past this wait.
    ASSERT_TRUE(PlayUntil([&] { return start->State() == States::Shown; }, 5.0, false));
    EXPECT_EQ(LoadRequests(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(held.Get(), nullptr) << "the won level's scene was unloaded";
    // Looked up again because the reload built a new level object.
    LevelInfo* next = Run();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(world.Scenes().LoadedSceneCount(), 2u) << "the boot scene and one level";
    Tap();
    EXPECT_TRUE(next->HasStarted());
    EXPECT_EQ(services.Names().back(), "Start Level_0002");
}

TEST_F(GameFlowTest, ALostLevelReportsTheFailureKeepsTheSaveAndTheDefeatTapReloadsIt) {
    const auto wallStart = std::chrono::steady_clock::now();
    ASSERT_TRUE(BootToStartScreen());
    LevelInfo* run = Run();
    ASSERT_NE(run, nullptr);
    const engine::Ref<LevelInfo> held(run);
    Tap();
    const double startedAt = Now();
    // Nobody aims: the wave reaches the player.
    ASSERT_TRUE(PlayUntil([&] { return defeat->State() == States::Shown; }, 90.0, false))
        << "phase " << run->PhaseIndex();
    const double played = Now() - startedAt;
    Report("Lost", played, std::chrono::steady_clock::now() - wallStart);

    EXPECT_TRUE(run->IsPlayerDead());
    EXPECT_TRUE(run->Player()->IsDead());
    // Index 1 shows that the player came through the fall, dodging the planes, and died under the
    // wave that nobody shot at.
    EXPECT_EQ(run->PhaseIndex(), 1) << "the wave of the shoot phase struck";
    EXPECT_EQ(run->Kills, 0);
    EXPECT_FALSE(run->IsEnding());
    EXPECT_FALSE(victory->IsDisplayed());
    EXPECT_FALSE(levelScreen->IsDisplayed());
    EXPECT_EQ(services.Names(), (Names{"Start Level_0001", "Fail Level_0001", "Time:Level_0001"}));
    EXPECT_EQ(SavedLevel(), -1) << "a defeat writes no progress";

    // The defeat tap loads the same level again, fresh.
    Tap();
    ASSERT_TRUE(PlayUntil([&] { return start->State() == States::Shown; }, 5.0, false));
    // Both requests are for index 0, since the defeat left the saved progress where it was.
    EXPECT_EQ(LoadRequests(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(held.Get(), nullptr) << "the lost level's scene was unloaded";
    LevelInfo* again = Run();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->HasStarted());
    EXPECT_FALSE(again->Player()->IsDead());
    EXPECT_EQ(world.Scenes().LoadedSceneCount(), 2u) << "the boot scene and one level";
    // The pool belongs to the boot scene and outlives the lost level, so enemies that were not
    // handed back would still be counted as alive here.
    EXPECT_EQ(Pooled(*enemyTemplate).Alive.size(), 0u) << "no enemy of the lost attempt is left in the sky";
    Tap();
    EXPECT_TRUE(again->HasStarted());
    // The number stays at 0001, so the second attempt is reported as the same level and not as the
    // next one.
    EXPECT_EQ(services.Names().back(), "Start Level_0001");
}
