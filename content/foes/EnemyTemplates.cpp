/*
 * Assembles two templates from the tuning: a living enemy with skin, animators, ragdoll, hit
 * zones, pack and health bar, and a simpler stiff corpse. Build prepares the meshes, materials and
 * controllers first, then attaches them through one TemplateBuilder chain. The order of that chain
 * matters, because later steps find earlier ones by component type or child name: skeleton before
 * skin and ragdoll, ragdoll before hit zones, pack before RagdollControl, and the visual before
 * the root components that point into it. The corpse reuses the same look and mesh builder but
 * drops everything that animates.
 */
#include "content/foes/EnemyTemplates.h"

#include <memory>

#include "content/characters/HumanoidMeshBuilder.h"
#include "content/foes/EnemyDeathBurst.h"
#include "content/foes/EnemyHealthBarLink.h"
#include "content/foes/FoeEffects.h"
#include "content/foes/LowPolyMesh.h"
#include "content/scenes/GameLayers.h"
#include "content/scenes/Palette.h"
#include "engine/Application.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/animation/BlendShapes.h"
#include "engine/authoring/TemplateBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HumanoidRagdoll.h"
#include "engine/physics/RagdollBuilder.h"
#include "engine/physics/RagdollRig.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/WidgetGroup.h"
#include "player/HealthBar.h"
#include "player/Hitbox.h"
#include "player/Hitboxes.h"
#include "player/Lifetime.h"
#include "world/Enemy.h"
#include "world/EnemyAnimatorController.h"
#include "world/RagdollControl.h"
#include "world/RagdollObject.h"

namespace freefall {

using namespace engine;

namespace {

HumanoidLook LookOf(const EnemyLookTuning& look) {
    HumanoidLook humanoid;
    humanoid.suit = Palette::Get(look.suit);
    humanoid.stripe = Palette::Get(look.stripe);
    humanoid.skin = Palette::Get("skin");
    humanoid.helmet = Palette::Get(look.helmet);
    humanoid.goggles = Palette::Get(look.goggles);
    humanoid.boots = Palette::Get("suitPlayerTrim");
    // Filled in for clean-shaven looks as well; whether a look wears the beard is passed
    // separately, through the animator controller's _beard.
    humanoid.beard = Palette::Get("beard");
    // The pack is a piece of its own, thrown off at death.
    humanoid.withPack = false;
    return humanoid;
}

// Lies the standing skydiver face-down (its front towards the ground, head along the
// enemy's heading) with its hips on the enemy's middle, one unit above the root.
Quaternion FaceDown() {
    return Euler(90.0f, 0.0f, 0.0f);
}
Vector3 VisualOffset(float height) {
    // The hips' rest position is turned first and then subtracted, so the turned hips land exactly
    // at (0, 1, 0). Hips resting at (0, 0.9, 0) turn to (0, 0, 0.9), which gives an offset of (0,
    // 1, -0.9).
    return Vec3::Up - FaceDown() * HumanoidMeshBuilder::RestPosition(HumanoidBone::Hips, height);
}

// A world-space bar: a dark back, the loss band and the main fill, all filling from the left.
void DescribeHealthBar(TemplateBuilder& bar, const EnemyHealthBarTuning& tuning) {
    // Anchors at opposite corners with no size delta make a child fill its parent, so the bar's
    // size is set once, on its root.
    const auto stretched = [](LayoutRect& rect) {
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({1.0f, 1.0f});
        rect.SetSizeDelta({0.0f, 0.0f});
    };
    // The two flags are captured by value in the inner callback, so it does not depend on this
    // helper's arguments staying alive.
    const auto image = [&stretched](TemplateBuilder& b, const Color& color, bool filled) {
        b.Add<LayoutRect>(stretched).Add<Image>([color, filled](Image& image) {
            image.SetColor(color);
            image.SetRaycastTarget(false);
            if (filled) image.SetType(ImageType::Filled);
        });
    };
    const Color back = Palette::Get(tuning.back);
    const Color loss = Palette::Get(tuning.loss);
    const Color fill = Palette::Get(tuning.fill);
    const Vector2 size{tuning.width, tuning.height};
    bar.Add<LayoutRect>([size](LayoutRect& rect) { rect.SetSizeDelta(size); })
        .Add<Canvas>([](Canvas& canvas) { canvas.SetRenderMode(CanvasRenderMode::WorldSpace); })
        .Add<WidgetGroup>([](WidgetGroup& group) {
            // Starts invisible and out of the way of touches; EnemyHealthBarLink asks for the bar
            // to be shown when the share first changes.
            group.SetAlpha(0.0f);
            group.SetInteractable(false);
            group.SetBlocksTouches(false);
        })
        .Child("Back", [&](TemplateBuilder& b) { image(b, back, false); })
        .Child("Loss", [&](TemplateBuilder& b) { image(b, loss, true); })
        .Child("Fill", [&](TemplateBuilder& b) { image(b, fill, true); })
        .Add<HealthBar>([refresh = tuning.refreshTime](HealthBar& health) {
            SceneObject& owner = health.Owner();
            health._canvasGroup = owner.GetComponent<WidgetGroup>();
            // The component is added after its children because it looks them up here by name.
            // Neither result is checked, so renaming "Fill" or "Loss" has to be done in both
            // places.
            health._fillImage = owner.FindChild("Fill")->GetComponent<Image>();
            health._decrementImage = owner.FindChild("Loss")->GetComponent<Image>();
            health._refreshTime = refresh;
            health._hideIfZero = true;
        });
}

// The hit zones are the ragdoll's bodies: a zone's trigger is the bone's collider while
// the enemy lives, and turns solid for the limp body.
void AddHitZones(SceneObject& visual, const Ref<SceneObject>& criticalFx) {
    // Needs the rig that RagdollBuilder leaves on the visual; without one the enemy gets no hit
    // zones at all.
    const auto* rig = visual.GetComponent<RagdollRig>();
    if (rig == nullptr) return;
    SceneObject* head = visual.FindChild(HumanoidSkeleton::Path(HumanoidBone::Head));
    for (const Ref<Rigidbody>& body : rig->bodies) {
        if (!body) continue;
        SceneObject& bone = body->Owner();
        Hitbox& zone = bone.AddComponent<Hitbox>();
        // Compared by object, not by name. If the head is not found, the pointer is null and no
        // zone becomes critical.
        zone._isCritical = &bone == head;
        if (zone._isCritical) {
            zone._criticalFx = criticalFx;
            zone._fxRef = &bone;
        }
    }
}

// The backpack rides the chest; at death it is swapped for a tumbling placeholder.
void AddPack(World& world, SceneObject& visual, const std::shared_ptr<Mesh>& mesh,
             const std::shared_ptr<Material>& material, const Ref<SceneObject>& placeholder) {
    // The pack hangs from the chest bone, so the skeleton has to be built already; without a chest
    // the enemy simply has no pack.
    SceneObject* chest = visual.FindChild(HumanoidSkeleton::Path(HumanoidBone::Chest));
    if (chest == nullptr) return;
    SceneObject& pack = world.CreateObject(EnemyTemplates::PACK, chest);
    // The bones' bodies are built on the HITBOX layer, but the pack sits on the ragdoll layer and
    // gets no Hitbox, so it is not a hit zone.
    pack.SetLayer(GameLayers::RAGDOLL);
    pack.GetTransform().SetLocalPosition({0.0f, 0.02f, -0.19f});
    MeshRenderer& renderer = pack.AddComponent<MeshRenderer>(mesh, material);
    (void)renderer;
    Rigidbody& body = pack.AddComponent<Rigidbody>();
    // Kinematic, so physics does not pull the pack off the chest it is parented to.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    pack.AddComponent<BoxCollider>(
        Vector3{FoeEffects::PACK_WIDTH, FoeEffects::PACK_HEIGHT, FoeEffects::PACK_DEPTH});
    RagdollObject& piece = pack.AddComponent<RagdollObject>();
    piece._usePlaceHolder = true;
    piece._placeholder = placeholder;
    // Build hands the pack's living and dead materials to EnemyAnimatorController, so the piece
    // itself is told not to recolour.
    piece._changeColor = false;
}

// The colours go into the mesh itself, which lets the pack share the body's material. The straps
// stand proud of the pack: one is centred at 0.55 of the depth, beyond the back face at 0.5, and
// the other is 1.05 times the width, so it sticks out by 0.025 of the width on each side.
std::shared_ptr<Mesh> PackMesh(const Color& color, const Color& strap) {
    return LowPolyMesh()
        .Box(Vec3::Zero, {FoeEffects::PACK_WIDTH, FoeEffects::PACK_HEIGHT, FoeEffects::PACK_DEPTH}, color)
        .Box({0.0f, 0.1f, -FoeEffects::PACK_DEPTH * 0.55f},
             {FoeEffects::PACK_WIDTH * 0.7f, FoeEffects::PACK_HEIGHT * 0.4f, 0.06f}, strap)
        .Box({0.0f, -FoeEffects::PACK_HEIGHT * 0.35f, 0.0f}, {FoeEffects::PACK_WIDTH * 1.05f, 0.05f, 0.18f},
             strap)
        .Build();
}

}  // namespace

SceneObject& EnemyTemplates::Build(World& world, const EnemyLookTuning& look, const EnemiesTuning& tuning,
                                   const EnemyEffectTemplates& effects) {
    // A height of zero or less falls back to the reference height. The mesh, skeleton, ragdoll
    // table and visual offset must all get this one value, or the skin would no longer fit its
    // bones and bodies.
    const float height = tuning.height > 0.0f ? tuning.height : HumanoidSkeleton::REFERENCE_HEIGHT;
    std::shared_ptr<Mesh> mesh = HumanoidMeshBuilder::Build(LookOf(look), height);
    // The living material has no tint of its own, since the look's colours are given to the mesh.
    // The dead one adds the tint; both go to the animator controller, which needs the pair to tell
    // the two states apart.
    auto living = std::make_shared<Material>("Lit");
    living->SetName(look.name);
    auto dead = std::make_shared<Material>("Lit");
    dead->SetName(look.name + " Dead");
    dead->SetMainColor(Palette::Get(tuning.deadTint));
    std::shared_ptr<Mesh> packMesh = PackMesh(Palette::Get(look.pack), Palette::Get("suitPlayerTrim"));
    std::shared_ptr<AnimatorController> body =
        AnimatorControllerLoader::LoadFile(Application::ContentPath(BODY_CONTROLLER));
    std::shared_ptr<AnimatorController> face =
        AnimatorControllerLoader::LoadFile(Application::ContentPath(FACE_CONTROLLER));
    // The bones' bodies start kinematic, so they follow the animated pose instead of falling apart
    // under physics while the enemy lives.
    const RagdollBuildOptions ragdollOptions{.layer = GameLayers::HITBOX, .kinematic = true};
    const EnemyRagdollTuning ragdoll = tuning.ragdoll;
    const EnemyHealthBarTuning barTuning = tuning.healthBar;

    return TemplateBuilder(world, look.name)
        .Add<Rigidbody>([](Rigidbody& root) {
            root.SetMass(60.0f);
            // The root is not driven by forces or gravity; the fall speeds come from the tuning
            // through Enemy and EnemyAnimatorController.
            root.SetKinematic(true);
            root.SetUseGravity(false);
        })
        .Add<Hitboxes>()
        .Child(
            VISUAL,
            [&](TemplateBuilder& visual) {
                // The skeleton is built right after the visual is placed, because the renderer,
                // the ragdoll, the hit zones and the pack all look for its bones.
                visual.At(VisualOffset(height))
                    .Rotation(FaceDown())
                    .Do([&world, height](SceneObject& root) { HumanoidSkeleton::Build(world, root, height); })
                    .Add<SkinnedMeshRenderer>([mesh, living](SkinnedMeshRenderer& renderer) {
                        // Finds the bones made by the step before; adding the renderer ahead of
                        // the skeleton would leave it nothing to bind to.
                        const HumanoidSkeleton skeleton = HumanoidSkeleton::Find(renderer.Owner());
                        renderer.SetMesh(mesh);
                        renderer.SetSharedMaterial(living);
                        renderer.SetBones(SkinnedMeshRenderer::BonesOf(skeleton));
                        renderer.SetRootBone(skeleton.Bone(HumanoidBone::Hips));
                    })
                    .Add<BlendShapes>([](BlendShapes& shapes) {
                        // The names are the mesh builder's own constants, so the weights held here
                        // and the shapes in the mesh cannot drift apart in spelling.
                        shapes.AddShape(HumanoidMeshBuilder::BEARD_SHAPE);
                        shapes.AddShape(HumanoidMeshBuilder::DEAD_SHAPE);
                    })
                    .Add<Animator>([body](Animator& animator) { animator.SetController(body); })
                    .Add<Animator>([face](Animator& animator) { animator.SetController(face); })
                    .Do([height, ragdollOptions, ragdoll](SceneObject& root) {
                        // The table is made for the same height as the skeleton, so the bodies
                        // match the bones in size.
                        const std::vector<RagdollBoneSpec> table = HumanoidRagdoll::Table(height);
                        // A null rig is tolerated: the drag is skipped, and AddHitZones then finds
                        // no rig and adds nothing.
                        if (RagdollRig* rig = RagdollBuilder::Build(root, table, ragdollOptions)) {
                            for (const Ref<Rigidbody>& bone : rig->bodies) {
                                if (bone) bone->SetDrag(ragdoll.drag);
                            }
                        }
                    })
                    .Do([critical = effects.criticalBurst](SceneObject& root) {
                        // Has to follow the ragdoll step, since the zones are put on the bodies it
                        // made.
                        AddHitZones(root, critical);
                    })
                    .Do([&world, packMesh, living, placeholder = effects.packPlaceholder](SceneObject& root) {
                        // Comes before RagdollControl, which looks the pack up by its path under
                        // the chest.
                        AddPack(world, root, packMesh, living, placeholder);
                    })
                    .Add<RagdollControl>([ragdoll](RagdollControl& control) {
                        control._useGravity = ragdoll.useGravity;
                        // The two-element arrays of the tuning become the low and high ends of a
                        // range, here 0.4 to 1.0 by default.
                        control._randomForce = {ragdoll.randomForce[0], ragdoll.randomForce[1]};
                        control._randomJumpForce = {ragdoll.randomJumpForce[0], ragdoll.randomJumpForce[1]};
                        control._autoDisappear = ragdoll.autoDisappear;
                        if (SceneObject* pack = control.Owner().FindChild(
                                HumanoidSkeleton::Path(HumanoidBone::Chest) + "/" + PACK)) {
                            // The pack is the one loose piece listed; if it was not built, the
                            // list keeps its default.
                            control._ragdollObjects = {pack->GetComponent<RagdollObject>()};
                        }
                    });
            })
        .Child("HealthAnchor", [](TemplateBuilder&) {})
        .Child(HEALTH_BAR, [&](TemplateBuilder& bar) { DescribeHealthBar(bar, barTuning); })
        .Add<EnemyAnimatorController>([living, dead, look, tuning](EnemyAnimatorController& controller) {
            SceneObject* visual = controller.Owner().FindChild(VISUAL);
            // The two animators differ only by position: the body's was added first and the face's
            // second. Swapping those steps, or adding another Animator before them, would send
            // body states to the face; with fewer than two, at() throws.
            const std::vector<Animator*> animators = visual->GetComponents<Animator>();
            controller._animator = animators.at(0);
            controller._blendShapesAnimator = animators.at(1);
            controller._fallSpeedBounds = {tuning.fallSpeed[0], tuning.fallSpeed[1]};
            controller._ragdollControl = visual->GetComponent<RagdollControl>();
            controller._renderers = {visual->GetComponent<SkinnedMeshRenderer>()};
            controller._originalMat = living;
            controller._deadMat = dead;
            // The same path that AddPack builds under; a missing pack leaves the renderer
            // reference unset.
            if (SceneObject* pack =
                    visual->FindChild(HumanoidSkeleton::Path(HumanoidBone::Chest) + "/" + PACK)) {
                controller._backpackRenderer = pack->GetComponent<MeshRenderer>();
            }
            // The pack was given the body's living material, so it uses the same pair as the body.
            controller._originalBackpackMat = living;
            controller._deadBackpackMat = dead;
            controller._beard = look.beard;
        })
        .Add<Enemy>([tuning](Enemy& enemy) {
            SceneObject& root = enemy.Owner();
            SceneObject* visual = root.FindChild(VISUAL);
            enemy._gravityForceBounds = {tuning.gravityForce[0], tuning.gravityForce[1]};
            // Hitboxes and EnemyAnimatorController were added to the root earlier in the chain;
            // moving Enemy ahead of either would leave that reference empty.
            enemy._hitboxes = root.GetComponent<Hitboxes>();
            enemy._maxHealth = tuning.maxHealth;
            // Pointing at the visual child keeps the root, the health bar and its anchor outside
            // the branch that is scaled.
            enemy._scaleTransform = visual;
            enemy._scaleCurve = tuning.scaleCurve;
            enemy.SCALE_IN_TIME = tuning.scaleInTime;
            enemy._visibilityRenderer = visual->GetComponent<SkinnedMeshRenderer>();
            enemy._animatorController = root.GetComponent<EnemyAnimatorController>();
        })
        .Add<EnemyHealthBarLink>([offset = barTuning.offset](EnemyHealthBarLink& link) {
            SceneObject& root = link.Owner();
            // Needs the Enemy component from the step before, and the bar child built above it.
            link._enemy = root.GetComponent<Enemy>();
            link._bar = root.FindChild(HEALTH_BAR)->GetComponent<HealthBar>();
            // The anchor is an empty child that EnemyHealthBarLink moves each frame, so the bar
            // can follow a point of its own instead of the turned body.
            link._anchor = root.FindChild("HealthAnchor");
            link._offset = offset;
        })
        .Add<EnemyDeathBurst>([fx = effects.deathBurst](EnemyDeathBurst& burst) {
            // Also relies on Enemy being on the root already; the death listener is attached
            // through this reference on enable.
            burst._enemy = burst.Owner().GetComponent<Enemy>();
            burst._effect = fx;
        })
        .Build();
}

SceneObject& EnemyTemplates::BuildCorpse(World& world, const EnemyLookTuning& look,
                                         const EnemiesTuning& tuning) {
    const float height = tuning.height > 0.0f ? tuning.height : HumanoidSkeleton::REFERENCE_HEIGHT;
    HumanoidLook humanoid = LookOf(look);
    // LookOf leaves the pack out because a living enemy carries it as a separate object. A corpse
    // has nothing to throw off, so here it is part of the mesh.
    humanoid.withPack = true;
    // The mesh as it stands, without its skin: a stiff body in the rest pose.
    std::shared_ptr<Mesh> mesh = HumanoidMeshBuilder::Build(humanoid, height);
    // Without skin and blend shapes, a plain MeshRenderer can draw the mesh, with no skeleton or
    // animator behind it.
    mesh->ClearSkin();
    mesh->ClearBlendShapes();
    auto dead = std::make_shared<Material>("Lit");
    dead->SetName(look.name + " Corpse");
    // A corpse is dead from the start, so it needs just the tinted material and no swap.
    dead->SetMainColor(Palette::Get(tuning.deadTint));
    // The collider's centre is half the height above the root, so the box reaches from the root to
    // the top of the head: at 1.75 the centre is at 0.875.
    return TemplateBuilder(world, look.name + " Corpse")
        .Layer(GameLayers::RAGDOLL)
        .Add<Rigidbody>([](Rigidbody& body) {
            body.SetMass(60.0f);
            // Unlike the living root, this body is not made kinematic. With gravity off, it moves
            // by the velocity or forces it is given.
            body.SetUseGravity(false);
        })
        .Add<BoxCollider>(Vector3{0.5f, height, 0.3f}, Vector3{0.0f, height * 0.5f, 0.0f})
        .Child("Body", [&](TemplateBuilder& b) { b.Add<MeshRenderer>(mesh, dead); })
        .Add<Lifetime>([](Lifetime& life) { life._lifetime = 3.0f; })
        .Build();
}

}  // namespace freefall
