/*
 * Builds the character showcase in one pass: sky and fog, cameras, clouds, two skydiver copies and
 * a drone. The divers are instantiated from templates and only the copies are then altered: one
 * gets IK solvers aimed at the drone, the other loses its animator and gains a tumbler. The drone
 * must exist before the aiming is set up, because the solvers hold references to it. The returned
 * cast points into the scene without owning anything.
 */
#include "content/demo/CharactersDemoScene.h"

#include <memory>

#include "content/characters/HumanoidMeshBuilder.h"
#include "content/characters/SkydiverTemplate.h"
#include "content/demo/DemoCameraDirector.h"
#include "content/demo/DemoCloudDrift.h"
#include "content/demo/DemoFlightPath.h"
#include "content/demo/DemoRagdollTumbler.h"
#include "engine/Gradient.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/animation/BlendShapes.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/camera/CameraBlender.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/ik/AimIK.h"
#include "engine/ik/LookAtIK.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tweens.h"

namespace freefall {
namespace {

using namespace engine;

// Where things are: the camera looks along +z at the two divers, the aimer above
// and the ragdoll below, as a phone held upright frames them.
constexpr Vector3 AIMER_AT{0.35f, 0.55f, 0.0f};
constexpr Vector3 RAGDOLL_AT{0.1f, -2.25f, 0.6f};
constexpr Vector3 FOCUS_AT{0.15f, 0.15f, 0.3f};  // between the two divers' middles
constexpr Vector3 FRONT_CAMERA_AT{0.0f, 0.35f, -6.0f};
// This is the start of the drone's figure, not its middle. With the flight path's default extent
// and phase the start offset is (0, 0, 0.4), so the centre lies at z = -0.9 - 0.4 = -1.3.
constexpr Vector3 DRONE_AT{-1.25f, 1.75f, -0.9f};  // on the aimer's right, towards the camera

// Each call makes a new material, so code that wants objects to share one must keep the pointer,
// as the clouds do.
std::shared_ptr<Material> CharacterLitMaterial(const std::string& name, Color color) {
    auto material = std::make_shared<Material>("Lit");
    material->SetName(name);
    material->SetColor("_BaseColor", color);
    return material;
}

void SetSky() {
    RenderSettingsData& settings = RenderSettings::Current();
    settings.fog = true;
    settings.fogDensity = 0.012f;
    settings.fogColor = Color{0.72f, 0.85f, 0.98f, 1.0f};
    settings.ambientSkyColor = Color{0.62f, 0.72f, 0.9f, 1.0f};
    settings.ambientEquatorColor = Color{0.55f, 0.6f, 0.68f, 1.0f};
    settings.ambientGroundColor = Color{0.45f, 0.45f, 0.5f, 1.0f};
    settings.sunColor = Color{1.0f, 0.96f, 0.88f, 1.0f};
    settings.sunIntensity = 1.0f;
    // The raw vector is about 1.19 long; normalising keeps its slant and gives a unit direction.
    settings.sunDirection = glm::normalize(Vector3{0.35f, -1.0f, 0.55f});
    auto sky = std::make_shared<Material>("Sky");
    sky->SetName("Characters Sky");
    sky->SetColor("_SkyColor", Color{0.1f, 0.36f, 0.85f, 1.0f});
    sky->SetColor("_HorizonColor", Color{0.62f, 0.82f, 1.0f, 1.0f});
    sky->SetColor("_GroundColor", Color{0.85f, 0.9f, 0.96f, 1.0f});
    sky->SetFloat("_Exponent", 0.6f);
    sky->SetFloat("_FogFill", 0.5f);
    sky->SetFloat("_FogHeight", 0.12f);
    settings.skybox = sky;
}

// White puffs streaming up past the divers, near and far.
void BuildClouds(World& world) {
    // One mesh and one material serve all the clouds; their different shapes come from the scale
    // alone.
    auto puff = Mesh::Sphere(1.0f, 10, 6);
    auto white = CharacterLitMaterial("Cloud", Color{1.0f, 1.0f, 1.0f, 1.0f});
    SceneObject& clouds = world.CreateObject("Clouds");
    // The fixed seed repeats the same layout on each run as long as the draws below keep their
    // order. Braced initialisers evaluate left to right, so the draws inside them are ordered too.
    Random random(11);
    for (int i = 0; i < 14; ++i) {
        SceneObject& cloud = world.CreateObject("Cloud", &clouds);
        const float depth = random.Range(8.0f, 40.0f);
        // The sideways spread grows with depth, as the view does: up to 7.8 m either way at depth
        // 8 and up to 27 m at depth 40.
        const float side = random.Range(-1.0f, 1.0f) * (3.0f + depth * 0.6f);
        // The height range equals the drift component's default bottom and top, so each cloud
        // starts inside the band it wraps in.
        cloud.GetTransform().SetPosition(Vector3{side, random.Range(-30.0f, 30.0f), depth});
        cloud.GetTransform().SetLocalScale(
            Vector3{random.Range(2.0f, 4.5f), random.Range(0.8f, 1.6f), random.Range(2.0f, 3.5f)});
        cloud.AddComponent<MeshRenderer>(puff, white);
        auto& drift = cloud.AddComponent<DemoCloudDrift>();
        // Unequal speeds keep the clouds from rising as one rigid sheet.
        drift.speed = random.Range(5.0f, 9.0f);
    }
}

SceneObject& BuildDrone(World& world) {
    SceneObject& drone = world.CreateObject("Drone");
    drone.GetTransform().SetPosition(DRONE_AT);
    auto glow = std::make_shared<Material>("Unlit");
    glow->SetName("Drone");
    glow->SetColor("_Color", Color{1.0f, 0.2f, 0.75f, 1.0f});
    drone.AddComponent<MeshRenderer>(Mesh::Sphere(0.08f, 12, 8), glow);
    // The flight path works out its centre from the object's position when it starts, so the
    // position has to be set by then.
    drone.AddComponent<DemoFlightPath>();
    // Its trail fades from its own colour to a thin white wisp.
    auto& trail = drone.AddComponent<TrailRenderer>();
    trail.time = 2.0f;
    trail.minVertexDistance = 0.04f;
    trail.startWidth = 0.2f;
    trail.endWidth = 0.02f;
    // The second list keys alpha apart from colour: it eases to 0.9 over the first 60% of the
    // trail and drops to zero over the rest, so the tail vanishes without a hard end.
    trail.colorGradient = Gradient({{Color{1.0f, 0.25f, 0.8f, 1.0f}, 0.0f},
                                    {Color{1.0f, 0.9f, 0.3f, 1.0f}, 0.5f},
                                    {Colors::White, 1.0f}},
                                   {{1.0f, 0.0f}, {0.9f, 0.6f}, {0.0f, 1.0f}});
    // A beating glow, so the eye finds it.
    Transform* transform = &drone.GetTransform();
    // The scale goes from 1 to 1.5 in 0.4 s and back again, a beat of 0.8 s that takes the radius
    // from 0.08 to 0.12. The callback holds a raw Transform pointer, so the tween must not outlast
    // the drone.
    Tweens::Float(world, drone, 1.0f, 1.5f, 0.4f,
                  [transform](float scale) { transform->SetLocalScale(Vector3{scale}); })
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetRealTime(false);
    return drone;
}

VirtualCamera& AddVirtualCamera(World& world, const std::string& name, const Vector3& at, SceneObject& lookAt,
                                float fieldOfView) {
    SceneObject& object = world.CreateObject(name);
    object.GetTransform().SetPosition(at);
    auto& camera = object.AddComponent<VirtualCamera>();
    // No follow target is set here: the position given above places the camera, and this reference
    // only steers where it looks.
    camera.lookAt = Ref<SceneObject>(&lookAt);
    camera.lookAtDamping = 0.4f;
    camera.fieldOfView = fieldOfView;
    camera.noise.positionAmplitude = Vector3{0.04f};
    camera.noise.positionFrequency = Vector3{0.5f};
    return camera;
}

// The real camera blends between a view from the front and one from below and aside,
// both framing the two divers; a director hands the lead from one to the other.
void BuildCameras(World& world) {
    SceneObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    // Starts at the front virtual camera's position, facing the same focus with the same 60 degree
    // field of view, so the picture does not jump when the blender takes over.
    cameraObject.GetTransform().SetPosition(FRONT_CAMERA_AT);
    cameraObject.GetTransform().LookAt(FOCUS_AT);
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetClearFlags(CameraClearFlags::Skybox);
    camera.SetFieldOfView(60.0f);
    camera.SetClipPlanes(0.2f, 300.0f);
    auto& blender = cameraObject.AddComponent<CameraBlender>();
    // A blend of 2 s fits inside the director's default hold of 4 s, so each view rests for about
    // 2 s before the next change.
    blender.defaultBlend = CameraBlendDefinition::Make(CameraBlendStyle::EaseInOut, 2.0f);

    SceneObject& middle = world.CreateObject("Camera Focus");
    middle.GetTransform().SetPosition(FOCUS_AT);
    VirtualCamera& front = AddVirtualCamera(world, "Front Camera", FRONT_CAMERA_AT, middle, 60.0f);
    VirtualCamera& side = AddVirtualCamera(world, "Side Camera", Vector3{-3.6f, -1.6f, -4.2f}, middle, 62.0f);
    auto& director = middle.AddComponent<DemoCameraDirector>();
    // The first entry leads at the start, so the front view, which matches the real camera's
    // opening pose, has to come first.
    director.cameras = {Ref<VirtualCamera>(&front), Ref<VirtualCamera>(&side)};
}

// The right arm points the hand at the drone and the head follows it.
void AimAt(SceneObject& diver, SceneObject& target) {
    // The bones are looked up under the diver passed in, so this must be the instantiated copy;
    // the template's bones are different objects.
    const HumanoidSkeleton skeleton = HumanoidSkeleton::Find(diver);
    auto& look = diver.AddComponent<LookAtIK>();
    look.SetUpHumanoid(skeleton);
    look.target = Ref<SceneObject>(&target);
    look.SetBodyWeight(0.3f);
    look.SetClampWeight(0.2f);

    auto& aim = diver.AddComponent<AimIK>();
    // The weights rise along the chain, so the shoulder and elbow share the turn and the hand, at
    // full weight, makes up what is left.
    aim.bones = {{skeleton.Bone(HumanoidBone::RightUpperArm), 0.6f},
                 {skeleton.Bone(HumanoidBone::RightLowerArm), 0.8f},
                 {skeleton.Bone(HumanoidBone::RightHand), 1.0f}};
    aim.aimTransform = Ref<SceneObject>(skeleton.Bone(HumanoidBone::RightHand));
    aim.axis = Vec3::Right;  // along the right arm, from the wrist to the fingertips
    aim.target = Ref<SceneObject>(&target);
    aim.SetClampWeight(0.0f);
}

}  // namespace

CharactersDemoCast CharactersDemoScene::Build(World& world) {
    SetSky();
    CharactersDemoCast cast;

    BuildCameras(world);
    BuildClouds(world);
    // Each diver is a copy of a skydiver template, as the game spawns them.
    HumanoidLook enemy;
    enemy.suit = Color{0.15f, 0.75f, 0.3f, 1.0f};
    enemy.stripe = Color{0.1f, 0.1f, 0.12f, 1.0f};
    // These two are sources to copy from; the changes further down touch the copies and leave the
    // templates as built.
    SceneObject& player = SkydiverTemplate::Build(world, "Skydiver");
    SceneObject& foe = SkydiverTemplate::Build(world, "Enemy Skydiver", {.look = enemy});
    // The yaw of 170 degrees turns the diver almost fully round, which puts its right arm on the
    // negative x side, where the drone flies.
    cast.aimer = world.Instantiate(player, AIMER_AT, Euler(55.0f, 170.0f, 0.0f), nullptr, "Aiming Diver");
    cast.ragdoll = world.Instantiate(foe, RAGDOLL_AT, Euler(20.0f, 150.0f, 30.0f), nullptr, "Ragdoll Diver");
    // The enemy is bearded, and past caring: its animator stops and its ragdoll takes over.
    cast.ragdoll->GetComponent<BlendShapes>()->SetWeight(HumanoidMeshBuilder::BEARD_SHAPE, 100.0f);
    cast.ragdoll->GetComponent<BlendShapes>()->SetWeight(HumanoidMeshBuilder::DEAD_SHAPE, 100.0f);
    // A running animator would keep writing bone poses and fight the physics bodies for them.
    cast.ragdoll->GetComponent<Animator>()->SetEnabled(false);
    // The tumbler needs the ragdoll rig on the same root, which the template has already supplied.
    cast.ragdoll->AddComponent<DemoRagdollTumbler>();
    cast.ragdollHips = HumanoidSkeleton::Find(*cast.ragdoll).Bone(HumanoidBone::Hips);
    cast.target = &BuildDrone(world);
    AimAt(*cast.aimer, *cast.target);
    return cast;
}

}  // namespace freefall
