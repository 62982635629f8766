/*
 * Runs a particle effect from emission to a single draw item, with the list of live particles as
 * the state shared throughout. Enabling empties that list and may start emission; each update then
 * passes the frame's delta time to Simulate, which ages and moves the living, removes the expired
 * and walks the emission cycle for bursts and the steady rate. Both kinds of emission end in
 * EmitOne, which enforces maxParticles. Drawing turns the list into quads, rebuilding the mesh
 * only when the frame number has changed, however often draw items are requested.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {
namespace {
constexpr float GRAVITY = 9.81f;

std::shared_ptr<Material> DefaultParticleMaterial() {
    // Built on first use and shared by every system that keeps the default, so a change to it
    // shows in all of them.
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Particle");
        m->SetName("Default Particle");
        m->SetMode(RenderingMode::Transparent);
        return m;
    }();
    return material;
}
}  // namespace

ParticleSystem::ParticleSystem() : m_mesh(std::make_shared<Mesh>()) {
    SetSharedMaterial(DefaultParticleMaterial());
}

// Copies the settings but not the live particles or the emission state. The copy gets its own
// mesh, since two systems swapping lists into one would overwrite each other. A new setting has to
// be added to this list by hand.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Renderer(other),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startColor(other.startColor),
      gravityModifier(other.gravityModifier),
      rateOverTime(other.rateOverTime),
      bursts(other.bursts),
      coneAngle(other.coneAngle),
      maxParticles(other.maxParticles),
      sizeOverLifetime(other.sizeOverLifetime),
      colorOverLifetime(other.colorOverLifetime),
      m_mesh(std::make_shared<Mesh>()) {}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Pooled effects are switched off on return and on again on reuse: every enable
    // starts a fresh use, with nothing left over from the last one.
    Stop(true);
    // Has to follow the stop: Play does nothing while emitting, so the cycle would otherwise carry
    // on from where it was.
    if (playOnAwake) Play();
}

void ParticleSystem::OnUpdate() {
    Simulate(static_cast<float>(GetWorld().GetTime().DeltaTime()));
}

void ParticleSystem::Play() {
    if (m_emitting) return;
    m_emitting = true;
    m_cycleTime = 0.0f;
    m_emitDebt = 0.0f;
    m_firstCycleStep = true;
}

void ParticleSystem::Stop(bool clear) {
    m_emitting = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    m_particles.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the cap new particles are dropped, not saved up for later.
    if (static_cast<int>(m_particles.size()) >= maxParticles) return;
    Random& random = Random::Shared();
    // A direction inside the cone around +z, uniform over the cap's area.
    const float halfAngle = Clamp(coneAngle, 0.0f, 180.0f) * DEG2RAD;
    // A cap's area grows with 1 - cos, so the cosine is what gets picked evenly. With a cone angle
    // of 90 and a random value of 0.5 it is 0.5, which is 60 degrees off the axis.
    const float cosTheta = LerpUnclamped(1.0f, std::cos(halfAngle), random.Value());
    // The max keeps a rounding error from putting a negative number under the root.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random.Range(0.0f, 2.0f * PI);
    const Vector3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};

    Particle particle;
    // Position and direction are fixed in world space at birth, so moving the object later does
    // not drag its particles along.
    particle.position = GetTransform().Position();
    particle.velocity = GetTransform().Rotation() * local * startSpeed;
    // The floor keeps age / lifetime from dividing by zero.
    particle.lifetime = std::max(startLifetime, 1e-3f);
    particle.startSize = startSize;
    particle.startColor = startColor;
    m_particles.push_back(particle);
}

void ParticleSystem::EmitBurstsBetween(float from, float to) {
    for (const ParticleBurst& burst : bursts) {
        // The window leaves out its start, so a burst at 0.5 fires in the step 0 to 0.5 and not
        // again in 0.5 to 1. The first step of a cycle includes it, or a burst at time 0 would not
        // fire.
        const bool due =
            m_firstCycleStep ? burst.time >= from && burst.time <= to : burst.time > from && burst.time <= to;
        if (due) Emit(burst.count);
    }
}

void ParticleSystem::Simulate(float dt) {
    // A zero step is let through, and right after Play it already fires the bursts at time 0.
    if (dt < 0.0f) return;
    // Age and move the living first, so particles born this step start at age 0.
    const Vector3 gravity{0.0f, -GRAVITY * gravityModifier, 0.0f};
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removing the expired before emitting frees their places under maxParticles.
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [](const Particle& p) { return p.age >= p.lifetime; }),
                      m_particles.end());
    if (!m_emitting) return;

    float remaining = dt;
    // The minimum length makes the loop below advance; a zero duration would keep it turning
    // forever.
    const float cycle = std::max(duration, 1e-3f);
    // Splits the step where cycles end. With a duration of 5, a cycle time of 4.9 and dt 0.3, the
    // first pass covers 0.1 and the second, if looping, the other 0.2 from time 0.
    while (m_emitting) {
        const float from = m_cycleTime;
        const float step = std::min(remaining, cycle - from);
        const float to = from + step;
        EmitBurstsBetween(from, to);
        m_firstCycleStep = false;
        // Carries fractions of a particle between steps. At 10 per second and dt 0.016 each step
        // adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
        m_emitDebt += rateOverTime * step;
        const int whole = static_cast<int>(m_emitDebt);
        m_emitDebt -= static_cast<float>(whole);
        Emit(whole);
        m_cycleTime = to;
        remaining -= step;
        if (m_cycleTime < cycle) break;
        if (!looping) {
            m_emitting = false;
            break;
        }
        m_cycleTime = 0.0f;
        m_firstCycleStep = true;
        // When the step ends exactly with the cycle, the new cycle's bursts at time 0 wait for the
        // next call.
        if (remaining <= 0.0f) break;
    }
}

float ParticleSystem::SizeAt(const Particle& particle) const {
    const float t = Clamp01(particle.age / particle.lifetime);
    const float multiplier = sizeOverLifetime.Length() == 0 ? 1.0f : sizeOverLifetime.Evaluate(t);
    return particle.startSize * multiplier;
}

Color ParticleSystem::ColorAt(const Particle& particle) const {
    const float t = Clamp01(particle.age / particle.lifetime);
    return particle.startColor * colorOverLifetime.Evaluate(t);
}

Bounds ParticleSystem::WorldBounds() const {
    if (m_particles.empty()) {
        Bounds point;
        point.center = GetTransform().Position();
        return point;
    }
    // Starting from a real particle keeps the world origin out of the box.
    Vector3 min = m_particles.front().position;
    Vector3 max = min;
    float largest = 0.0f;
    for (const Particle& p : m_particles) {
        min = glm::min(min, p.position);
        max = glm::max(max, p.position);
        largest = std::max(largest, SizeAt(p));
    }
    const Vector3 pad{largest * 0.5f};
    return Bounds::FromMinMax(min - pad, max + pad);
}

void ParticleSystem::RebuildMesh() {
    // Each particle is four vertices at its centre; the "Particle" shader spreads
    // them by uv (the corner) and normal.x (the size) in view space. The lists trade
    // places with the mesh's, so a steady effect allocates nothing per frame.
    MeshLists& lists = m_lists;
    const size_t count = m_particles.size();
    lists.positions.reserve(count * 4);
    lists.normals.reserve(count * 4);
    lists.uvs.reserve(count * 4);
    lists.colors.reserve(count * 4);
    lists.indices.reserve(count * 6);
    const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Particle& p : m_particles) {
        const uint32_t first = static_cast<uint32_t>(lists.positions.size());
        const float size = SizeAt(p);
        const Color color = ColorAt(p);
        for (const Vector2& corner : corners) {
            lists.positions.push_back(p.position);
            lists.normals.push_back(Vector3{size, 0.0f, 0.0f});
            lists.uvs.push_back(corner);
            lists.colors.push_back(color);
        }
        // The order 0, 2, 1 and 0, 3, 2 runs clockwise with x right and y up, matching the mesh's
        // front-face rule.
        for (uint32_t offset : {0u, 2u, 1u, 0u, 3u, 2u}) lists.indices.push_back(first + offset);
    }
    // The lists come back emptied, which is why the next rebuild can append without clearing them.
    m_mesh->SwapData(lists.positions, lists.indices, lists.normals, lists.uvs, lists.colors);
}

void ParticleSystem::AppendDrawItems(const Camera&, std::vector<DrawItem>& out) {
    const Material* material = ActiveMaterial();
    if (m_particles.empty() || material == nullptr) return;
    const uint64_t frame = GetWorld().GetTime().FrameCount();
    if (frame != m_meshFrame) {
        RebuildMesh();
        m_meshFrame = frame;
    }
    // Identity, because the vertices are already in world space and the object's transform would
    // move them a second time.
    out.push_back(DrawItem{m_mesh.get(), material, Matrix4{1.0f}, SortingOrder()});
}

}  // namespace engine
