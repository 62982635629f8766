/*
 * Builds two kinds of template object through TemplateBuilder, each carrying a component that
 * holds its own lifetime, so whoever spawns a copy keeps no timer for it. The settings are
 * captured by value in the configuring lambdas, so these do not depend on the caller's tuning
 * object.
 */
#include "content/foes/FoeEffects.h"

#include <algorithm>

#include "content/foes/LowPolyMesh.h"
#include "content/scenes/GameLayers.h"
#include "content/scenes/Palette.h"
#include "engine/Gradient.h"
#include "engine/authoring/TemplateBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "player/Lifetime.h"
#include "world/RagdollObjectPlaceholder.h"

namespace freefall {

using namespace engine;

SceneObject& FoeEffects::Burst(World& world, const std::string& name, const BurstTuning& tuning) {
    const Color color = Palette::Get(tuning.color);
    // The floor keeps a zero or negative tuning value from giving an effect with no duration: 0
    // becomes 0.05.
    const float lifetime = std::max(0.05f, tuning.lifetime);
    return TemplateBuilder(world, name)
        .Add<ParticleSystem>([tuning, color, lifetime](ParticleSystem& burst) {
            burst.duration = lifetime;
            burst.looping = false;
            burst.playOnAwake = true;
            burst.rateOverTime = 0.0f;
            // With the emission rate at zero, this one burst is the whole effect. The particle
            // limit below uses the same clamped count, so the burst fits in full.
            burst.bursts = {ParticleBurst{.time = 0.0f, .count = std::max(1, tuning.count)}};
            burst.coneAngle = 180.0f;
            burst.startLifetime = lifetime;
            burst.startSpeed = tuning.speed;
            burst.startSize = tuning.size;
            burst.startColor = color;
            burst.maxParticles = std::max(1, tuning.count);
            burst.sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
            burst.colorOverLifetime =
                Gradient({}, {GradientAlphaKey{1.0f, 0.0f}, GradientAlphaKey{0.0f, 1.0f}});
        })
        .Add<Lifetime>([lifetime](Lifetime& life) { life._lifetime = lifetime + 0.1f; })
        .Build();
}

SceneObject& FoeEffects::PackPlaceholder(World& world, float lifetime) {
    auto material = std::make_shared<Material>("Lit");
    material->SetName("Pack Placeholder");
    material->SetMainColor(Palette::Get("enemyDead"));
    const Vector3 size{PACK_WIDTH, PACK_HEIGHT, PACK_DEPTH};
    // The second box is a pocket on the back. Its centre lies at z = -0.088 with a depth of 0.06,
    // so it reaches -0.118, while the main box ends at -0.08. The collider below takes the main
    // box's size and leaves the pocket out.
    auto mesh = LowPolyMesh()
                    .Box(Vec3::Zero, size, Palette::Get("suitPlayerTrim"))
                    .Box({0.0f, 0.08f, -PACK_DEPTH * 0.55f}, {PACK_WIDTH * 0.7f, PACK_HEIGHT * 0.4f, 0.06f},
                         Palette::Get("suitPlayerTrim"))
                    .Build();
    return TemplateBuilder(world, "Pack Placeholder")
        .Layer(GameLayers::RAGDOLL)
        .Add<MeshRenderer>(mesh, material)
        .Add<Rigidbody>([](Rigidbody& body) {
            body.SetMass(4.0f);
            body.SetUseGravity(false);
            body.SetDrag(0.4f);
        })
        .Add<BoxCollider>(size)
        .Add<RagdollObjectPlaceholder>([lifetime](RagdollObjectPlaceholder& piece) {
            piece._lifetime = lifetime;
            piece._useScaleOut = true;
            piece._addForce = true;
            // A gentle throw: the factor is multiplied by a hundred.
            piece._force = 0.05f;
        })
        .Build();
}

}  // namespace freefall
