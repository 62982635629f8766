/*
 * Puts a pistol into a hand as two nested objects: the outer one holds the placement, the scale
 * and the animator, and the inner one holds the mesh and is moved by the recoil. That split lets
 * the clips key plain zero as the rest pose without disturbing how the gun sits in the hand. The
 * muzzle and ejector points hang under the inner object, so they kick along with it.
 */
#include "content/player/PistolBuilder.h"

#include "content/player/PropMeshBuilder.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace freefall {

using namespace engine;

namespace {

// Factors below 1 darken the colour; alpha is kept, so the parts stay as opaque as the slide.
Color Shade(const Color& color, float factor) {
    return Color{color.r * factor, color.g * factor, color.b * factor, color.a};
}

// In the gun's own frame: +z along the barrel, +y over the slide, grip below the origin.
constexpr Vector3 MUZZLE_AT{0.0f, 0.045f, 0.2f};
constexpr Vector3 EJECTOR_AT{0.02f, 0.05f, 0.06f};

}  // namespace

std::shared_ptr<Mesh> PistolBuilder::BuildMesh(const Color& color) {
    PropMeshBuilder mesh;
    const Color slide = color;
    const Color frame = Shade(color, 0.75f);
    const Color grip = Shade(color, 0.55f);
    const Color sight = Color{0.95f, 0.95f, 0.9f, 1.0f};
    // The slide runs from z -0.02 to 0.2, so its front face lies at MUZZLE_AT; change the two
    // together.
    mesh.AddBox({0.0f, 0.045f, 0.09f}, {0.034f, 0.034f, 0.22f}, slide);
    mesh.AddBox({0.0f, 0.02f, 0.07f}, {0.03f, 0.022f, 0.17f}, frame);
    mesh.AddBox({0.0f, -0.035f, 0.0f}, {0.03f, 0.1f, 0.045f}, grip, Euler(-14.0f, 0.0f, 0.0f));
    mesh.AddBox({0.0f, -0.005f, 0.055f}, {0.008f, 0.03f, 0.05f}, frame);  // the guard
    mesh.AddBox({0.0f, 0.066f, 0.19f}, {0.008f, 0.01f, 0.012f}, sight);   // front sight
    return mesh.Build();
}

std::shared_ptr<AnimatorController> PistolBuilder::BuildController() {
    auto recoil = std::make_shared<AnimationClip>("pistol_recoil");
    recoil->SetWrapMode(WrapMode::Once);
    // The kick peaks after 0.03 seconds, back along the barrel with the muzzle tipped up, and
    // takes the remaining 0.11 to settle.
    recoil->AddPositionKey(GUN, 0.0f, Vec3::Zero)
        .AddPositionKey(GUN, 0.03f, Vector3{0.0f, 0.012f, -0.045f})
        .AddPositionKey(GUN, 0.14f, Vec3::Zero)
        .AddEulerKey(GUN, 0.0f, Vec3::Zero)
        .AddEulerKey(GUN, 0.03f, Vector3{-14.0f, 0.0f, 0.0f})
        .AddEulerKey(GUN, 0.14f, Vec3::Zero);
    auto rest = std::make_shared<AnimationClip>("pistol_rest");
    rest->AddPositionKey(GUN, 0.0f, Vec3::Zero).AddEulerKey(GUN, 0.0f, Vec3::Zero);

    auto controller = std::make_shared<AnimatorController>("pistol");
    controller->AddTrigger(SHOOT);
    AnimatorLayer& base = controller->BaseLayer();
    const int idle = base.AddState("Idle", rest);
    const int fire = base.AddState("Fire", recoil);
    base.defaultState = idle;
    AnimatorTransition& shot = base.AddAnyStateTransition(fire, 0.0f).When(SHOOT, ConditionMode::Triggered);
    // A shot during the recoil starts it afresh; otherwise a quick second trigger could not
    // re-enter the state it is already in.
    shot.canTransitionToSelf = true;
    // The exit time lets the whole 0.14 second clip play before the short blend to rest.
    base.AddTransition(fire, idle, 0.05f).WithExitTime(1.0f);
    return controller;
}

SceneObject& PistolBuilder::Attach(World& world, SceneObject& hand, const Color& color, float scale) {
    auto material = std::make_shared<Material>("Lit");
    material->SetName("Pistol");

    SceneObject& pistol = world.CreateObject(PISTOL, &hand);
    // The barrel runs along the arm (+x of a right hand in the T-pose), the slide up.
    pistol.GetTransform().SetLocalPosition(Vector3{0.075f, -0.01f, 0.0f});
    // Turns the gun's +z, its barrel, onto the hand's +x and keeps its +y up.
    pistol.GetTransform().SetLocalRotation(LookRotation(Vec3::Right, Vec3::Up));
    pistol.GetTransform().SetLocalScale(Vector3{scale});
    pistol.AddComponent<Animator>().SetController(BuildController());

    // As a child of the scaled object, the gun has its recoil scaled too: at a scale of 2 the
    // 0.045 kick becomes 0.09 in the hand's units.
    SceneObject& gun = world.CreateObject(GUN, &pistol);
    gun.AddComponent<MeshRenderer>(BuildMesh(color), material);
    world.CreateObject(MUZZLE, &gun).GetTransform().SetLocalPosition(MUZZLE_AT);
    SceneObject& ejector = world.CreateObject(EJECTOR, &gun);
    ejector.GetTransform().SetLocalPosition(EJECTOR_AT);
    // Points the ejector's forward axis to the right and up, and slightly back, in the gun's
    // frame.
    ejector.GetTransform().SetLocalRotation(LookRotation(Vector3{1.0f, 1.0f, -0.3f}, Vec3::Up));
    return pistol;
}

}  // namespace freefall
