#pragma once
// A small particle effect simulated on the game clock (headless too): bursts and a
// steady rate, lifetime, start speed along a cone, size and colour over the
// particle's life, gravity. Particles live in world space and draw as camera-facing
// quads with the renderer's material (a "Particle" material by default).
#include <memory>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Gradient.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 10;
};

struct Particle {
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    Color startColor = Colors::White;
};

class ParticleSystem : public Renderer {
public:
    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);

    // Authored settings.
    float duration = 5.0f;  // one cycle; bursts repeat each cycle while looping
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Colors::White;
    float gravityModifier = 0.0f;  // times 9.81 m/s2 downwards
    float rateOverTime = 10.0f;    // particles per second
    std::vector<ParticleBurst> bursts;
    float coneAngle = 25.0f;  // degrees around the object's +z; 180 emits in every direction
    int maxParticles = 1000;
    AnimationCurve sizeOverLifetime;  // multiplier over normalised age; no keys = 1
    Gradient colorOverLifetime;       // multiplier over normalised age

    void Play();
    // Stops emitting; live particles fade out unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Emits now, whether playing or not.
    void Emit(int count);
    bool IsEmitting() const { return m_emitting; }
    // Emitting, or still showing particles.
    bool IsPlaying() const { return m_emitting || !m_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& Particles() const { return m_particles; }
    float CycleTime() const { return m_cycleTime; }

    // Advances the simulation; the component does this every frame with the game's dt.
    void Simulate(float deltaSeconds);

    float SizeAt(const Particle& particle) const;
    Color ColorAt(const Particle& particle) const;

    Bounds WorldBounds() const override;
    void AppendDrawItems(const Camera& camera, std::vector<DrawItem>& out) override;

protected:
    // Clears what is left of the last use and plays again when `playOnAwake`.
    void OnEnable() override;
    void OnUpdate() override;

private:
    void EmitOne();
    void EmitBurstsBetween(float from, float to);
    void RebuildMesh();

    std::vector<Particle> m_particles;
    float m_cycleTime = 0.0f;
    float m_emitDebt = 0.0f;
    bool m_emitting = false;
    bool m_firstCycleStep = true;
    struct MeshLists {
        std::vector<Vector3> positions;
        std::vector<Vector3> normals;
        std::vector<Vector2> uvs;
        std::vector<Color> colors;
        std::vector<uint32_t> indices;
    };
    std::shared_ptr<Mesh> m_mesh;
    MeshLists m_lists;  // filled each frame, then swapped with the mesh's
    uint64_t m_meshFrame = ~0ull;
};

}  // namespace engine
