/*
 * Builds the player's rig from nested builders: the character with its ragdoll, pistol and IK
 * moves into the body, the body into the tilting frame, and that into the steered root. Setup
 * callbacks join the parts, finding bones through the skeleton and distant objects by path from
 * the topmost parent. Those paths resolve only once the pieces hang under one root, and parts
 * found by name, such as the pistol and the death effect, must be attached before a callback asks
 * for them. The player and the gun hold references to each other and to the character's animator
 * controller.
 */
#include "content/player/PlayerTemplate.h"

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "content/characters/SkydiverTemplate.h"
#include "content/player/ParachuteBuilder.h"
#include "content/player/PistolBuilder.h"
#include "content/scenes/GameLayers.h"
#include "content/scenes/Palette.h"
#include "engine/Gradient.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/authoring/TemplateBuilder.h"
#include "engine/ik/AimIK.h"
#include "engine/ik/LookAtIK.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RagdollRig.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "player/Hitbox.h"
#include "player/Hitboxes.h"
#include "player/IkAimAt.h"
#include "player/IkLookAt.h"
#include "player/Move.h"
#include "player/Player.h"
#include "player/PlayerAnimatorController.h"
#include "player/Shoot.h"
#include "player/Weapon.h"
#include "world/RagdollControl.h"

namespace freefall {

using namespace engine;
using B = HumanoidBone;

namespace {

// Shared by the step that creates the object under the chest and the controller setup that looks
// it up there, so both must use this one name.
constexpr const char* DEATH_FX = "Death Fx";

Vector3 TuningToVector(const PlayerTuning::Vec3& v) {
    return Vector3{v[0], v[1], v[2]};
}
Vector2 TuningToVector(const PlayerTuning::Vec2& v) {
    return Vector2{v[0], v[1]};
}

// The rig's root, from any object inside it.
SceneObject& RigOf(SceneObject& inside) {
    // Climbs until an object has no parent. The rig must therefore be the topmost object while it
    // is set up: under a further parent the climb would pass it, and paths starting at "Steer"
    // would be searched from the wrong place.
    SceneObject* walk = &inside;
    while (walk->Parent() != nullptr) walk = walk->Parent();
    return *walk;
}

// Takes the path constants of PlayerTemplate, which start below the root and leave out its name.
// Callers test the result for null before using it.
SceneObject* InRig(SceneObject& inside, const char* path) {
    return RigOf(inside).FindChild(path);
}

// The character's ragdoll bodies become its hit zones: triggers on the hit-zone layer,
// tagged as the player's body (clouds look for it), the head critical.
void MakeHitZones(SceneObject& skydiver, SceneObject* criticalFx) {
    // Needed to tell the head from the other bodies: the ragdoll rig lists bodies but does not say
    // here which bone each belongs to.
    const HumanoidSkeleton skeleton = HumanoidSkeleton::Find(skydiver);
    const auto* rig = skydiver.GetComponent<RagdollRig>();
    if (rig == nullptr) return;
    for (const Ref<Rigidbody>& body : rig->bodies) {
        // Empty entries are skipped, since the bone is reached through the body's owner.
        if (!body) continue;
        SceneObject& bone = body->Owner();
        bone.SetLayer(GameLayers::HITBOX);
        bone.SetTag(PlayerTemplate::PLAYER_TAG);
        auto& zone = bone.AddComponent<Hitbox>();
        // Compares object identity, not names. The other zones keep the Hitbox defaults and get no
        // critical effect.
        if (&bone == skeleton.Bone(B::Head)) {
            zone._isCritical = true;
            zone._criticalFx = Ref<SceneObject>(criticalFx);
            zone._fxRef = Ref<SceneObject>(&bone);
        }
    }
}

// Hangs a one-shot burst on the chest bone, so it follows the body. Without a chest bone no effect
// is made, and the controller's reference to it stays unset.
void AddDeathFx(World& world, SceneObject& skydiver, const Color& color) {
    SceneObject* chest = HumanoidSkeleton::Find(skydiver).Bone(B::Chest);
    if (chest == nullptr) return;
    auto& fx = world.CreateObject(DEATH_FX, chest).AddComponent<ParticleSystem>();
    // Stays silent until played; the animator controller receives the reference for that.
    fx.playOnAwake = false;
    fx.looping = false;
    fx.duration = 0.4f;
    // No steady emission: the burst of 28 at time 0 is the only source of particles.
    fx.rateOverTime = 0.0f;
    fx.bursts = {ParticleBurst{0.0f, 28}};
    fx.startLifetime = 0.6f;
    fx.startSpeed = 4.0f;
    fx.startSize = 0.22f;
    fx.coneAngle = 180.0f;
    fx.gravityModifier = 0.4f;
    fx.startColor = color;
    // Over each particle's life the size curve falls from 1 to 0.3 while the alpha keys fade from
    // 1 to 0.
    fx.sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.3f);
    fx.colorOverLifetime =
        Gradient({{Colors::White, 0.0f}, {Colors::White, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
}

// Copies the ragdoll's collider references into a new list for the gun to ignore. A character
// without a ragdoll rig gives an empty list.
std::vector<Ref<Collider>> ZoneColliders(SceneObject& skydiver) {
    std::vector<Ref<Collider>> colliders;
    if (const auto* rig = skydiver.GetComponent<RagdollRig>())
        colliders.assign(rig->colliders.begin(), rig->colliders.end());
    return colliders;
}

// Turns the tuning's palette names into colours. Helmet and pack are always on; the tuning only
// colours them.
SkydiverTemplateOptions SkydiverOptions(const PlayerTuning::Look& look) {
    SkydiverTemplateOptions options;
    options.height = look.height;
    options.look.suit = Palette::Get(look.suit);
    options.look.stripe = Palette::Get(look.stripe);
    options.look.skin = Palette::Get(look.skin);
    options.look.helmet = Palette::Get(look.helmet);
    options.look.goggles = Palette::Get(look.goggles);
    options.look.boots = Palette::Get(look.boots);
    options.look.pack = Palette::Get(look.pack);
    options.look.withHelmet = true;
    options.look.withPack = true;
    // The same layer that MakeHitZones gives the bones, so ragdoll and hit zones agree.
    options.ragdollLayer = GameLayers::HITBOX;
    return options;
}

}  // namespace

// Each builder is moved into its parent near the end of the parent's description, so anything
// added to the skydiver, body or tilt must come before that move.
SceneObject& PlayerTemplate::Build(World& world, const PlayerTuning& tuning, std::shared_ptr<Weapon> weapon,
                                   const PlayerFxTemplates& fx) {
    // A local copy that the callbacks capture by value in turn, so none of them depends on the
    // caller's tuning object staying alive.
    const PlayerTuning t = tuning;
    const Color pistolColor = Palette::Get(t.look.pistol);
    const Color deathColor = Palette::Get(t.effects.deathColor);
    // The character hangs so that its hips sit on the body's pivot: stances turn it about its middle.
    const float hips = HumanoidMeshBuilder::RestPosition(B::Hips, t.look.height).y;
    // The effect templates are held as Refs and captured by value for the same reason: the
    // callbacks never touch the `fx` argument itself.
    Ref<SceneObject> criticalFx(fx.criticalSpark);
    Ref<SceneObject> muzzleFlash(fx.muzzleFlash);
    Ref<SceneObject> bulletCase(fx.bulletCase);

    TemplateBuilder skydiver = SkydiverTemplate::Describe(world, "Skydiver", SkydiverOptions(t.look));
    // With hips resting at 0.9, say, the character is placed at y = -0.9, which brings the hips to
    // 0 in its parent.
    skydiver.At(Vector3{0.0f, -hips, 0.0f})
        .Do([criticalFx](SceneObject& root) { MakeHitZones(root, criticalFx.Get()); })
        .Do([&world, pistolColor, t](SceneObject& root) {
            // Must come before the AimIK and controller setups, which look for the pistol under
            // this hand by name. Without a hand bone no pistol is attached.
            if (SceneObject* hand = HumanoidSkeleton::Find(root).Bone(B::RightHand))
                PistolBuilder::Attach(world, *hand, pistolColor, t.look.pistolScale);
        })
        .Do([&world, deathColor](SceneObject& root) { AddDeathFx(world, root, deathColor); })
        .Add<Hitboxes>()
        .Add<RagdollControl>([](RagdollControl& ragdoll) { ragdoll._autoDisappear = false; })
        .Add<AimIK>([](AimIK& aim) {
            const HumanoidSkeleton skeleton = HumanoidSkeleton::Find(aim.Owner());
            // Weights grow along the arm, 0.5, 0.7, then 1.0, so the hand takes the largest share
            // of the correction and the upper arm the smallest.
            aim.bones = {{Ref<SceneObject>(skeleton.Bone(B::RightUpperArm)), 0.5f},
                         {Ref<SceneObject>(skeleton.Bone(B::RightLowerArm)), 0.7f},
                         {Ref<SceneObject>(skeleton.Bone(B::RightHand)), 1.0f}};
            SceneObject* hand = skeleton.Bone(B::RightHand);
            // The pistol, not the hand, is what gets pointed; the reference is empty if either is
            // absent.
            aim.aimTransform =
                Ref<SceneObject>(hand != nullptr ? hand->FindChild(PistolBuilder::PISTOL) : nullptr);
            aim.axis = Vec3::Forward;  // the barrel
            aim.SetClampWeight(0.0f);
            // Starts without influence on the pose. IkAimAt below holds this component along with
            // the weight and the blend times.
            aim.SetIKPositionWeight(0.0f);
        })
        .Add<LookAtIK>([t](LookAtIK& look) {
            look.SetUpHumanoid(HumanoidSkeleton::Find(look.Owner()));
            look.SetBodyWeight(t.ik.lookBodyWeight);
            look.SetClampWeight(0.3f);
            // Also starts at zero, leaving the animated pose alone until the weight is raised.
            look.SetIKPositionWeight(0.0f);
        })
        .Add<IkAimAt>([t](IkAimAt& aim) {
            // Found on the same object, so AimIK has to be on the character before this lookup.
            aim._aimIK = Ref<AimIK>(aim.GetComponent<AimIK>());
            aim._aimWeight = t.ik.aimWeight;
            aim._aimInTime = t.ik.aimInTime;
            aim._aimOutTime = t.ik.aimOutTime;
        })
        .Add<IkLookAt>([t](IkLookAt& look) {
            look._transitionTime = t.ik.lookTransitionTime;
            look._headWeight = t.ik.headWeight;
            look._eyesWeight = t.ik.eyesWeight;
            look._transitionCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
        })
        .Add<PlayerAnimatorController>([](PlayerAnimatorController& controller) {
            SceneObject& root = controller.Owner();
            const HumanoidSkeleton skeleton = HumanoidSkeleton::Find(root);
            // Each lookup is guarded on its own, so a missing bone or part leaves just its own
            // reference unset.
            if (SceneObject* hand = skeleton.Bone(B::RightHand)) {
                if (SceneObject* pistol = hand->FindChild(PistolBuilder::PISTOL))
                    controller._pistolAnimator = Ref<Animator>(pistol->GetComponent<Animator>());
            }
            controller._ragdollControl = Ref<RagdollControl>(root.GetComponent<RagdollControl>());
            if (SceneObject* chest = skeleton.Bone(B::Chest)) {
                if (SceneObject* death = chest->FindChild(DEATH_FX))
                    controller._deathHitFx = Ref<ParticleSystem>(death->GetComponent<ParticleSystem>());
            }
            // The parachute is not below the character but beside the body under the tilt, so it
            // is reached from the rig's root.
            if (SceneObject* parachute = InRig(root, PARACHUTE)) {
                controller._parachuteAnimator = Ref<Animator>(parachute->GetComponent<Animator>());
                if (SceneObject* puff = parachute->FindChild(ParachuteBuilder::PUFF))
                    controller._parachuteFx = Ref<ParticleSystem>(puff->GetComponent<ParticleSystem>());
            }
        });

    // Starts with the position and angles of "Freefall Pose". Both are children of the tilt, so
    // the body begins exactly on that stance.
    TemplateBuilder body(world, "Player");
    body.Tag(PLAYER_TAG)
        .At(TuningToVector(t.stances.freefall.position))
        .Euler(TuningToVector(t.stances.freefall.euler))
        .Add<Rigidbody>([](Rigidbody& rigidbody) {
            // Carried by the rig until death, when it drops.
            rigidbody.SetKinematic(true);
            rigidbody.SetUseGravity(false);
        })
        .Add<Player>([t](Player& player) {
            SceneObject& self = player.Owner();
            SceneObject* character = InRig(self, SKYDIVER);
            player._animatorController = Ref<PlayerAnimatorController>(
                character ? character->GetComponent<PlayerAnimatorController>() : nullptr);
            // Player looks up Shoot and Shoot looks up Player, so both components must be on the
            // body before either callback runs.
            player._shoot = Ref<Shoot>(self.GetComponent<Shoot>());
            player._hitboxes = Ref<Hitboxes>(character ? character->GetComponent<Hitboxes>() : nullptr);
            player._moveNoiseFactor = TuningToVector(t.drift.factor);
            player._moveNoiseDurationBounds = TuningToVector(t.drift.durationBounds);
            player._moveNoiseCurve = t.drift.curve;
            // Wandering acts on this object between body and character, which keeps it apart from
            // the stance turn applied to the body.
            player._moveNoiseTransform = Ref<SceneObject>(InRig(self, DRIFT));
            // The two poses are siblings of the body under the tilt, so they lean with the
            // steering and stay comparable with the body's own local pose.
            player._freefallTransformRef = Ref<SceneObject>(InRig(self, FREEFALL_POSE));
            player._shootTransformRef = Ref<SceneObject>(InRig(self, SHOOT_POSE));
            player._stanceCurve = t.stances.curve;
        })
        .Add<Shoot>([weapon, muzzleFlash, bulletCase](Shoot& shoot) {
            SceneObject& self = shoot.Owner();
            SceneObject* character = InRig(self, SKYDIVER);
            shoot._player = Ref<Player>(self.GetComponent<Player>());
            shoot._animatorController = Ref<PlayerAnimatorController>(
                character ? character->GetComponent<PlayerAnimatorController>() : nullptr);
            // Shares ownership of one weapon object; it is not cloned here.
            shoot._weapon = weapon;
            SceneObject* gun = nullptr;
            if (character != nullptr) {
                // The path reads "Pistol/Gun". Muzzle and ejector are children of that kicked
                // part, so shots and cases leave from where the recoil has carried it.
                if (SceneObject* hand = HumanoidSkeleton::Find(*character).Bone(B::RightHand))
                    gun = hand->FindChild(fmt::format("{0}/{1}", PistolBuilder::PISTOL, PistolBuilder::GUN));
                shoot._ignoreColliders = ZoneColliders(*character);
            }
            // A missing gun makes both the muzzle and the ejector null, and the references below
            // stay empty.
            SceneObject* muzzle = gun != nullptr ? gun->FindChild(PistolBuilder::MUZZLE) : nullptr;
            shoot._cannonMouth = Ref<SceneObject>(muzzle);
            shoot._muzzleFlashFxTemplate = muzzleFlash;
            shoot._muzzleFlashFxTransform = Ref<SceneObject>(muzzle);
            shoot._bulletCaseFxTemplate = bulletCase;
            shoot._bulletCaseFxTransform =
                Ref<SceneObject>(gun != nullptr ? gun->FindChild(PistolBuilder::EJECTOR) : nullptr);
        })
        .Child("Drift", [&](TemplateBuilder& drift) { drift.Child(std::move(skydiver)); });

    // The parachute is placed beside the body, so it tilts with the steering but does not turn
    // over when the body changes stance.
    TemplateBuilder tilt(world, "Tilt");
    tilt.Child("Freefall Pose",
               [&](TemplateBuilder& pose) {
                   pose.At(TuningToVector(t.stances.freefall.position))
                       .Euler(TuningToVector(t.stances.freefall.euler));
               })
        .Child("Shoot Pose",
               [&](TemplateBuilder& pose) {
                   pose.At(TuningToVector(t.stances.shoot.position))
                       .Euler(TuningToVector(t.stances.shoot.euler));
               })
        .Child(ParachuteBuilder::Describe(world, t.parachute))
        .Child(std::move(body));

    return TemplateBuilder(world, RIG)
        .Add<Move>([t](Move& move) {
            SceneObject& rig = move.Owner();
            // Sliding and tilting go to two nested objects, so the tilt never changes the axes
            // along which the rig slides.
            move._moveTransform = Ref<SceneObject>(rig.FindChild(STEER));
            move._rotationTransform = Ref<SceneObject>(rig.FindChild(TILT));
            move._clampX = TuningToVector(t.steering.clampX);
            // The steering's second axis is world z: by default x is kept in -2.2 to 2.2 and this
            // one in -1.6 to 2.4.
            move._clampY = TuningToVector(t.steering.clampZ);
            // The unscaled value. BuildPlayerParts overwrites it on each level's copy with this
            // figure times the camera's steering scale.
            move._sensitivity = t.steering.sensitivity;
            move._maxAngle = t.steering.maxAngle;
            move._dynamicPercent = t.steering.dynamicPercent;
            move._gravityCurve = t.steering.gravityCurve;
            move._backingCurve = t.steering.backingCurve;
        })
        .Child(STEER, [&](TemplateBuilder& steer) { steer.Child(std::move(tilt)); })
        .Build();
}

}  // namespace freefall
