/*
 * Keeps one list of enabled renderers for all worlds and settles which material each renderer
 * shows. OnEnable adds to the list, OnDisable and the destructor take out, and AllRenderers
 * filters it by world for the render pass. An own material, once made, hides the shared one until
 * SetSharedMaterial drops it.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
// Holds plain pointers that own nothing, so a renderer must leave the list before it dies.
std::vector<Renderer*>& EnabledRenderers() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
}  // namespace

// The registration flag is not copied: the new renderer joins the list only through its own
// OnEnable.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      m_sharedMaterial(other.m_sharedMaterial),
      m_ownMaterial(other.m_ownMaterial ? std::make_shared<Material>(*other.m_ownMaterial) : nullptr),
      m_sortingOrder(other.m_sortingOrder) {}

Renderer::~Renderer() {
    Unregister();
}

std::vector<Renderer*> Renderer::AllRenderers(const World& world) {
    std::vector<Renderer*> renderers;
    AllRenderers(world, renderers);
    return renderers;
}

void Renderer::AllRenderers(const World& world, std::vector<Renderer*>& out) {
    out.clear();
    for (Renderer* renderer : EnabledRenderers()) {
        if (&renderer->GetWorld() == &world) out.push_back(renderer);
    }
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    m_sharedMaterial = std::move(material);
    m_ownMaterial.reset();
}

Material& Renderer::GetMaterial() {
    // Even a caller that only reads causes the copy, and ActiveMaterial returns it from then on.
    if (!m_ownMaterial) {
        m_ownMaterial =
            m_sharedMaterial ? std::make_shared<Material>(*m_sharedMaterial) : std::make_shared<Material>();
        m_ownMaterial->SetName(m_ownMaterial->Name() + " (Instance)");
    }
    return *m_ownMaterial;
}

const Material* Renderer::ActiveMaterial() const {
    return m_ownMaterial ? m_ownMaterial.get() : m_sharedMaterial.get();
}

bool Renderer::IsVisibleTo(const Camera& camera) const {
    if (!camera.RendersLayer(Owner().Layer())) return false;
    return camera.ViewFrustum().Intersects(WorldBounds());
}

bool Renderer::IsVisible() const {
    if (!IsActiveAndEnabled()) return false;
    // Reused from call to call: game code asks every few frames, and must not allocate.
    thread_local std::vector<Camera*> cameras;
    Camera::AllCameras(GetWorld(), cameras);
    for (const Camera* camera : cameras) {
        if (IsVisibleTo(*camera)) return true;
    }
    return false;
}

void Renderer::OnEnable() {
    if (!m_registered) EnabledRenderers().push_back(this);
    m_registered = true;
}

void Renderer::OnDisable() {
    Unregister();
}

void Renderer::Unregister() {
    // The destructor may come after OnDisable, so a second call must do nothing. Erasing keeps the
    // others in enable order.
    if (!m_registered) return;
    auto& renderers = EnabledRenderers();
    renderers.erase(std::remove(renderers.begin(), renderers.end(), this), renderers.end());
    m_registered = false;
}

}  // namespace engine
