/*
 * Assembles the gun's templates in a World with TemplateBuilder: one moving bullet and three
 * effects that are each a single particle burst. The tuning values are copied into the component
 * initialisers, so a template keeps the numbers it was built with. Each object also carries a
 * Lifetime, and in the effects it is set a little longer than the particles live. The bullet takes
 * its strike effect as an argument, so a caller who wants sparks on impact has to build that
 * template first.
 */
#include "content/player/ProjectileTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/scenes/GameLayers.h"
#include "content/scenes/Palette.h"
#include "engine/Gradient.h"
#include "engine/authoring/TemplateBuilder.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "player/Lifetime.h"
#include "player/Projectile.h"

namespace freefall {

using namespace engine;

namespace {

// Seconds per physics step, used to work out how far a bullet flies between two steps. If the
// world steps at a longer interval than this, the contact capsule becomes too short and leaves
// gaps along the flight.
constexpr float PHYSICS_STEP = 0.02f;

// Makes a new material on every call, so recolouring one never changes another.
std::shared_ptr<Material> UnlitMaterial(const std::string& name, const Color& color) {
    auto material = std::make_shared<Material>("Unlit");
    material->SetName(name);
    material->SetMainColor(color);
    return material;
}

}  // namespace

// Speed and radius size both the contact capsule and the visible slug, so tuning either one
// changes what is hit as well as what is seen.
SceneObject& ProjectileTemplates::BuildBullet(World& world, const PlayerTuning& tuning, SceneObject* hitFx) {
    const PlayerTuning::Bullet bullet = tuning.bullet;
    const Color color = Palette::Get(bullet.color);
    // The contact capsule reaches back over one physics step of flight, so a fast bullet
    // cannot step over a thin limb between two steps.
    const float reach = bullet.speed * PHYSICS_STEP;
    // One step of flight plus a radius for each round end. At speed 50 and radius 0.05 the reach
    // is 1.0 and the height 1.1.
    const float capsule = reach + 2.0f * bullet.radius;
    auto glow = UnlitMaterial("Bullet", color);
    // The visible slug is thinner than the contact capsule and half a step long, but never shorter
    // than 0.25. That floor applies below speed 25, where half the reach drops under 0.25.
    auto slug = Mesh::Capsule(bullet.radius * 0.6f, std::max(0.25f, reach * 0.5f), 6, 2);
    Ref<SceneObject> strike(hitFx);
    return TemplateBuilder(world, BULLET)
        .Layer(GameLayers::PROJECTILE)
        .Add<Rigidbody>([](Rigidbody& body) {
            // A kinematic body is not driven by forces, so mass, gravity and drag do not shape the
            // flight.
            body.SetMass(0.01f);
            body.SetUseGravity(false);
            // A kinematic bullet moves itself along its flight: no solver island of its own.
            body.SetKinematic(true);
            body.SetDrag(0.0f);
        })
        .Add<CapsuleCollider>([capsule, reach, bullet](CapsuleCollider& collider) {
            collider.SetRadius(bullet.radius);
            collider.SetHeight(capsule);
            collider.SetDirection(CapsuleCollider::Axis::Z);
            // Shifted back by half the reach, so the extra length trails behind the bullet. At a
            // reach of 1.0 and radius 0.05 the capsule runs from z -1.05 to 0.05, and nothing is
            // struck early in front of the slug.
            collider.SetCenter(Vector3{0.0f, 0.0f, -reach * 0.5f});
            // A trigger reports the overlap without pushing the body it touches.
            collider.SetTrigger(true);
        })
        .Add<Projectile>([bullet, strike](Projectile& projectile) {
            projectile._initialSpeed = bullet.speed;
            projectile._hitFx = strike;
        })
        .Add<Lifetime>([bullet](Lifetime& lifetime) { lifetime._lifetime = bullet.lifetime; })
        .Add<TrailRenderer>([bullet, color](TrailRenderer& trail) {
            trail.time = bullet.tracerTime;
            trail.minVertexDistance = 0.05f;
            trail.startWidth = bullet.tracerWidth;
            trail.endWidth = 0.0f;
            trail.maxPoints = 32;
            // White turns into the bullet's colour over the first 35% of the trail, while alpha
            // reaches zero at the end, where the width does too.
            trail.colorGradient = Gradient({{Colors::White, 0.0f}, {color, 0.35f}, {color, 1.0f}},
                                           {{1.0f, 0.0f}, {0.8f, 0.4f}, {0.0f, 1.0f}});
        })
        .Child("Slug",
               [&](TemplateBuilder& b) {
                   // The capsule mesh runs along y; the bullet flies along z.
                   b.Euler(Vector3{90.0f, 0.0f, 0.0f}).Add<MeshRenderer>(slug, glow);
               })
        .Build();
}

// The Lifetime runs 0.1 s past the sparks' own life, so the object outlasts the last fading spark.
// The scale must not be negative, because the speed takes its square root.
SceneObject& ProjectileTemplates::BuildSpark(World& world, const PlayerTuning::Effects& effects,
                                             const char* name, float scale) {
    const Color color = Palette::Get(effects.sparkColor);
    // Rounded to the nearest whole spark and held at one or more: 12 sparks at scale 1.5 give 18,
    // while 3 at scale 0.1 round to 0 and become 1.
    const int count =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(effects.sparkCount) * scale)));
    return TemplateBuilder(world, name)
        .Add<ParticleSystem>([effects, color, count, scale](ParticleSystem& fx) {
            fx.playOnAwake = true;
            fx.looping = false;
            fx.duration = effects.sparkLifetime;
            fx.rateOverTime = 0.0f;
            fx.bursts = {ParticleBurst{0.0f, count}};
            fx.startLifetime = effects.sparkLifetime;
            // Speed grows more slowly than count and size: at scale 4 they are four times as
            // large, but the sparks fly only twice as fast.
            fx.startSpeed = effects.sparkSpeed * std::sqrt(scale);
            fx.startSize = effects.sparkSize * scale;
            fx.coneAngle = 180.0f;
            fx.gravityModifier = 0.3f;
            // The cap equals the burst, so the whole burst fits and no more room is kept than it
            // needs.
            fx.maxParticles = count;
            fx.startColor = color;
            fx.sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
            fx.colorOverLifetime =
                Gradient({{Colors::White, 0.0f}, {color, 0.5f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
        })
        .Add<Lifetime>([effects](Lifetime& lifetime) { lifetime._lifetime = effects.sparkLifetime + 0.1f; })
        .Build();
}

// Every timing here is fixed; only the colour comes from the tuning. The particles are gone after
// 0.06 s and the object lasts 0.15 s.
SceneObject& ProjectileTemplates::BuildMuzzleFlash(World& world, const PlayerTuning::Effects& effects) {
    const Color color = Palette::Get(effects.muzzleColor);
    return TemplateBuilder(world, MUZZLE_FLASH)
        .Add<ParticleSystem>([color](ParticleSystem& fx) {
            fx.playOnAwake = true;
            fx.looping = false;
            fx.duration = 0.05f;
            fx.rateOverTime = 0.0f;
            fx.bursts = {ParticleBurst{0.0f, 4}};
            fx.startLifetime = 0.06f;
            fx.startSpeed = 1.5f;
            fx.startSize = 0.22f;
            fx.coneAngle = 20.0f;
            // Keep this at least as large as the burst count above, or part of the flash is cut
            // off.
            fx.maxParticles = 4;
            fx.startColor = Color{1.0f, 1.0f, 0.9f, 1.0f};
            fx.colorOverLifetime =
                Gradient({{Colors::White, 0.0f}, {color, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
        })
        .Add<Lifetime>([](Lifetime& lifetime) { lifetime._lifetime = 0.15f; })
        .Build();
}

// The case is a single particle without a rigidbody, so it costs no physics body and strikes
// nothing through one. Its 0.5 s of flight ends before the 0.6 s Lifetime does.
SceneObject& ProjectileTemplates::BuildBulletCase(World& world) {
    const Color brass = Palette::Get("brass");
    return TemplateBuilder(world, BULLET_CASE)
        .Add<ParticleSystem>([brass](ParticleSystem& fx) {
            fx.playOnAwake = true;
            fx.looping = false;
            fx.duration = 0.5f;
            fx.rateOverTime = 0.0f;
            fx.bursts = {ParticleBurst{0.0f, 1}};
            fx.startLifetime = 0.5f;
            fx.startSpeed = 2.5f;
            fx.startSize = 0.05f;
            fx.coneAngle = 15.0f;
            // Full gravity pulls the case down in a clear arc, where the sparks take only 0.3 of
            // it.
            fx.gravityModifier = 1.0f;
            fx.maxParticles = 1;
            fx.startColor = brass;
        })
        .Add<Lifetime>([](Lifetime& lifetime) { lifetime._lifetime = 0.6f; })
        .Build();
}

}  // namespace freefall
