/*
 * Assembles the engine demo: render settings, a camera with a listener and wind, a ground, props,
 * glass, a falling sphere, sparks and a sun sprite, with a cube lattice and an interface as
 * options. Local helpers make the materials, mesh objects and soft disc texture, and Build places
 * everything in one pass. The world creates the objects and Build hands back only the falling
 * sphere. Materials and meshes are passed as shared pointers, so one can serve many renderers.
 */
#include "content/demo/DemoScene.h"

#include <cmath>
#include <memory>

#include "content/demo/DemoAdKeys.h"
#include "content/demo/DemoDropper.h"
#include "content/demo/DemoSpinner.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/PlaceholderAdScreen.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"

namespace freefall {
namespace {

using namespace engine;

// Each call returns a separate material; objects share one only when the same pointer is passed to
// them.
std::shared_ptr<Material> LitMaterial(const std::string& name, Color color) {
    auto material = std::make_shared<Material>("Lit");
    material->SetName(name);
    material->SetColor("_BaseColor", color);
    return material;
}

SceneObject& AddMeshObject(World& world, const std::string& name, const std::shared_ptr<Mesh>& mesh,
                           const std::shared_ptr<Material>& material, const Vector3& position,
                           SceneObject* parent = nullptr) {
    SceneObject& object = world.CreateObject(name, parent);
    // This is the world-space setter, used after parenting, so the position given is a world
    // position even for a child object.
    object.GetTransform().SetPosition(position);
    object.AddComponent<MeshRenderer>(mesh, material);
    return object;
}

std::shared_ptr<Texture> SoftDiscTexture() {
    constexpr int SIZE = 32;
    auto texture = std::make_shared<Texture>(SIZE, SIZE, Colors::Clear);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Sampling at pixel centres keeps the disc symmetric: x = 0 maps to -0.96875 and x =
            // 31 to +0.96875.
            const float dx = (x + 0.5f) / SIZE * 2.0f - 1.0f;
            const float dy = (y + 0.5f) / SIZE * 2.0f - 1.0f;
            // The corners lie outside the unit circle. Pixel (0, 0) is about 1.37 from the centre,
            // which would give -0.37 and make the square root below NaN without the clamp.
            const float alpha = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            // The square root fills out the disc: halfway to the rim an alpha of 0.5 becomes about
            // 0.71, with a steeper fall at the edge.
            texture->SetPixel(x, y, Color{1.0f, 0.95f, 0.6f, std::sqrt(alpha)});
        }
    }
    return texture;
}

void SetAtmosphere() {
    RenderSettingsData& settings = RenderSettings::Current();
    settings.fog = true;
    settings.fogDensity = 0.025f;
    settings.fogColor = Color{0.70f, 0.80f, 0.90f, 1.0f};
    settings.ambientSkyColor = Color{0.50f, 0.60f, 0.78f, 1.0f};
    settings.ambientEquatorColor = Color{0.40f, 0.42f, 0.46f, 1.0f};
    settings.ambientGroundColor = Color{0.20f, 0.18f, 0.16f, 1.0f};
    settings.sunColor = Color{1.0f, 0.95f, 0.85f, 1.0f};
    settings.sunIntensity = 1.0f;
    // The raw vector is about 1.23 long, so it is scaled to a unit direction.
    settings.sunDirection = glm::normalize(Vector3{-0.4f, -1.0f, 0.6f});
    auto sky = std::make_shared<Material>("Sky");
    sky->SetName("Demo Sky");
    sky->SetColor("_SkyColor", Color{0.12f, 0.32f, 0.72f, 1.0f});
    sky->SetColor("_HorizonColor", Color{0.62f, 0.78f, 0.94f, 1.0f});
    sky->SetColor("_GroundColor", Color{0.30f, 0.30f, 0.28f, 1.0f});
    sky->SetFloat("_Exponent", 0.7f);
    sky->SetFloat("_FogFill", 0.85f);
    sky->SetFloat("_FogHeight", 0.18f);
    settings.skybox = sky;
}

void BuildAds(World& world) {
    SceneObject& ads = world.CreateObject("Ads");
    ads.AddComponent<PlaceholderAdScreen>();
    ads.AddComponent<DemoAdKeys>();
}

void BuildInterface(World& world) {
    SceneObject& canvasObject = world.CreateObject("Interface");
    canvasObject.AddComponent<LayoutRect>();
    canvasObject.AddComponent<Canvas>().SetSortingOrder(10);
    canvasObject.AddComponent<CanvasScaler>();

    SceneObject& panel = world.CreateObject("Panel", &canvasObject);
    auto& panelRect = panel.AddComponent<LayoutRect>();
    panelRect.SetAnchorMin(Vector2{0.0f, 1.0f});
    panelRect.SetAnchorMax(Vector2{1.0f, 1.0f});
    panelRect.SetPivot(Vector2{0.5f, 1.0f});
    panelRect.SetAnchoredPosition(Vector2{0.0f, -60.0f});
    // The anchors span the parent's full width, so the x value is relative to it: 120 narrower,
    // which leaves 60 on each side. The anchors meet in y, so 300 is the panel's actual height.
    panelRect.SetSizeDelta(Vector2{-120.0f, 300.0f});
    panel.AddComponent<Image>().SetColor(Color{0.05f, 0.08f, 0.16f, 0.72f});

    SceneObject& label = world.CreateObject("Title", &panel);
    auto& labelRect = label.AddComponent<LayoutRect>();
    labelRect.SetAnchorMin(Vector2{0.0f, 0.0f});
    labelRect.SetAnchorMax(Vector2{1.0f, 1.0f});
    // The label stretches with the panel, and these offsets inset it by 40 at the sides and 30 at
    // top and bottom, leaving 240 of the 300 for the text.
    labelRect.SetOffsetMin(Vector2{40.0f, 30.0f});
    labelRect.SetOffsetMax(Vector2{-40.0f, -30.0f});
    auto& text = label.AddComponent<Text>();
    text.SetFontSize(64.0f);
    text.SetColor(Colors::White);
    text.SetAlignH(TextAlignH::Center);
    text.SetAlignV(TextAlignV::Middle);
    text.SetText("<b>FREEFALL</b>\n<size=44><color=#ffd24a>engine demo</color></size>");
}

void BuildLattice(World& world, int count) {
    // The mesh and material are made once outside the loop, so a larger count adds objects but no
    // further meshes or materials.
    auto cube = Mesh::Box(Vector3{0.8f});
    auto material = LitMaterial("Lattice", Color{0.35f, 0.75f, 0.95f, 1.0f});
    SceneObject& root = world.CreateObject("Lattice");
    for (int i = 0; i < count; ++i) {
        // The index is split into its decimal digits: i = 237 gives x = 7, y = 3, z = 2. z has no
        // modulo, so counts above 1000 simply add layers farther back.
        const int x = i % 10;
        const int y = (i / 10) % 10;
        const int z = i / 100;
        // Subtracting 4.5 centres the ten columns on x = 0, from -7.2 to 7.2. The lowest row is at
        // y = 1.
        AddMeshObject(world, "Cube", cube, material,
                      Vector3{(x - 4.5f) * 1.6f, 1.0f + y * 1.6f, 4.0f + z * 1.6f}, &root);
    }
}

}  // namespace

SceneObject& DemoScene::Build(World& world, const DemoSceneOptions& options) {
    SetAtmosphere();

    SceneObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition(Vector3{0.0f, 6.0f, -15.0f});
    // LookAt turns the camera from where it stands, so the position has to be set first.
    cameraObject.GetTransform().LookAt(Vector3{0.0f, 3.0f, 2.0f});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetClearFlags(CameraClearFlags::Skybox);
    camera.SetFieldOfView(60.0f);
    camera.SetClipPlanes(0.3f, 400.0f);
    // The ears ride with the camera; a soft wind loop plays around them.
    cameraObject.AddComponent<AudioListener>();
    auto& wind = cameraObject.AddComponent<AudioSource>();
    std::shared_ptr<AudioClip> windClip = AudioClip::Noise("Wind", 2.0, 7, 0.12f);
    wind.SetClip(windClip);
    wind.SetLoop(true);
    wind.SetVolume(0.4f);
    // A blend of zero plays the wind as plain 2D sound, without panning or distance falloff.
    wind.SetSpatialBlend(0.0f);
    // Playback starts last, once the clip, loop and volume are in place.
    wind.Play();

    // Ground: a thin static box collider under a lit plane.
    SceneObject& ground = AddMeshObject(world, "Ground", Mesh::Plane(80.0f, 8),
                                        LitMaterial("Ground", Color{0.45f, 0.55f, 0.38f, 1.0f}), Vec3::Zero);
    auto& groundCollider = ground.AddComponent<BoxCollider>();
    // The box is 0.2 thick and its centre is sunk by half of that, so its top face lies at y = 0,
    // level with the visible plane. Changing one of the two values means changing the other.
    groundCollider.SetSize(Vector3{80.0f, 0.2f, 80.0f});
    groundCollider.SetCenter(Vector3{0.0f, -0.1f, 0.0f});

    // A row of boxes sharing one material: one instanced draw.
    auto box = Mesh::Box();
    auto orange = LitMaterial("Crate", Color{0.95f, 0.55f, 0.20f, 1.0f});
    // The crates stand at x = -5, -2.5, 0, 2.5 and 5, each turned 15 degrees further than the one
    // before, from 0 to 60. A height of 0.5 rests a unit box on the ground.
    for (int i = 0; i < 5; ++i) {
        SceneObject& crate =
            AddMeshObject(world, "Crate", box, orange, Vector3{-5.0f + i * 2.5f, 0.5f, 3.0f});
        crate.GetTransform().SetRotation(AngleAxis(15.0f * i, Vec3::Up));
        crate.AddComponent<BoxCollider>();
    }
    // The tower, column, capsule, pillars and glass pane are given no collider here, so they are
    // scenery that physics bodies pass through.
    SceneObject& tower =
        AddMeshObject(world, "Tower", box, LitMaterial("Tower", Color{0.85f, 0.85f, 0.9f, 1.0f}),
                      Vector3{-4.5f, 2.0f, 7.0f});
    // Scaling works about the centre, so a height of 4 goes with y = 2 to put the base on the
    // ground. The pillars (8 and 4) and the pane (2.4 and 1.2) follow the same rule.
    tower.GetTransform().SetLocalScale(Vector3{1.5f, 4.0f, 1.5f});
    tower.AddComponent<DemoSpinner>().degreesPerSecond = 20.0f;
    AddMeshObject(world, "Column", Mesh::Cylinder(0.6f, 3.0f),
                  LitMaterial("Column", Color{0.6f, 0.4f, 0.8f, 1.0f}), Vector3{4.5f, 1.5f, 7.0f});
    AddMeshObject(world, "Capsule", Mesh::Capsule(0.5f, 2.0f),
                  LitMaterial("Capsule", Color{0.3f, 0.8f, 0.5f, 1.0f}), Vector3{2.2f, 1.0f, 0.0f});

    // Pillars fading into the fog with distance.
    auto pillarMaterial = LitMaterial("Pillar", Color{0.55f, 0.5f, 0.45f, 1.0f});
    for (int i = 0; i < 8; ++i) {
        // Even pillars go left and odd ones right, while each stands 9 m beyond the last, from z =
        // 12 to 75, so the two rows are staggered rather than paired.
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        SceneObject& pillar =
            AddMeshObject(world, "Pillar", box, pillarMaterial, Vector3{side * 9.0f, 4.0f, 12.0f + i * 9.0f});
        pillar.GetTransform().SetLocalScale(Vector3{2.0f, 8.0f, 2.0f});
    }

    // Glass: transparent pass, sorted back to front.
    auto glass = std::make_shared<Material>("Lit");
    glass->SetName("Glass");
    glass->SetColor("_Color", Color{0.4f, 0.8f, 1.0f, 0.35f});
    // The rendering mode belongs to the material, so the glass needs one apart from the opaque
    // props.
    glass->SetMode(RenderingMode::Transparent);
    SceneObject& pane = AddMeshObject(world, "Glass", box, glass, Vector3{-2.0f, 1.2f, -2.0f});
    pane.GetTransform().SetLocalScale(Vector3{2.4f, 2.4f, 0.3f});

    // The falling sphere; its own material copy tints only this renderer.
    SceneObject& sphere = AddMeshObject(world, "Falling Sphere", Mesh::Sphere(0.75f), orange,
                                        Vector3{0.5f, SPHERE_START_HEIGHT, 1.0f});
    // Changing the material through the orange pointer instead would recolour the five crates as
    // well.
    sphere.GetComponent<MeshRenderer>()->GetMaterial().SetColor("_Color", Color{0.9f, 0.15f, 0.15f, 1.0f});
    sphere.AddComponent<Rigidbody>().SetMass(1.0f);
    // The radius equals the mesh's, so the ball looks in contact when it lands, with its centre at
    // y = 0.75.
    sphere.AddComponent<SphereCollider>().SetRadius(0.75f);
    // The dropper takes its return point from the position the sphere has when it starts, which is
    // the start height set above.
    sphere.AddComponent<DemoDropper>();

    // Sparks rising from the ground and a sun sprite facing the camera.
    SceneObject& sparks = world.CreateObject("Sparks");
    sparks.GetTransform().SetPosition(Vector3{-2.0f, 0.2f, 5.0f});
    // This points the emitter's forward axis straight up. The up hint is Back because a hint
    // parallel to the forward direction would leave the roll undefined.
    sparks.GetTransform().SetRotation(LookRotation(Vec3::Up, Vec3::Back));
    auto& particles = sparks.AddComponent<ParticleSystem>();
    particles.rateOverTime = 40.0f;
    particles.startLifetime = 1.6f;
    particles.startSpeed = 3.0f;
    particles.startSize = 0.35f;
    particles.coneAngle = 20.0f;
    particles.gravityModifier = 0.2f;
    // The burst fills the fountain at once; the steady rate alone needs 1.6 s to reach its level
    // of about 40 * 1.6 = 64 live sparks.
    particles.bursts.push_back(ParticleBurst{0.0f, 30});
    particles.startColor = Color{1.0f, 0.85f, 0.3f, 1.0f};
    particles.colorOverLifetime = Gradient({{Colors::White, 0.0f}, {Color{1.0f, 0.4f, 0.1f, 1.0f}, 1.0f}},
                                           {{1.0f, 0.0f}, {0.0f, 1.0f}});
    // Sparks shrink to 30% of their size, from 0.35 to about 0.1, while the gradient fades them
    // out, so they do not pop away.
    particles.sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.3f);

    SceneObject& sun = world.CreateObject("Sun Sprite");
    sun.GetTransform().SetPosition(Vector3{6.0f, 9.0f, 14.0f});
    auto& sprite = sun.AddComponent<SpriteRenderer>(SoftDiscTexture());
    sprite.SetSize(Vector2{3.0f});
    sun.AddComponent<Billboard>();

    // A count of zero or less adds nothing, not even the empty parent object.
    if (options.latticeCubes > 0) BuildLattice(world, options.latticeCubes);
    // The ad screen and its keys come with the interface, so a scene built without it has neither.
    if (options.withInterface) {
        BuildInterface(world);
        BuildAds(world);
    }
    return sphere;
}

}  // namespace freefall
