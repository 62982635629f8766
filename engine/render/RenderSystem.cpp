#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <tuple>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

void RenderQueue::Build(const Camera& camera, const std::vector<Renderer*>& renderers) {
    items.clear();
    opaque.clear();
    transparent.clear();
    visibleRenderers = 0;
    const Frustum frustum = camera.ViewFrustum();
    for (Renderer* renderer : renderers) {
        if (!camera.RendersLayer(renderer->Owner().Layer())) continue;
        if (!frustum.Intersects(renderer->WorldBounds())) continue;
        ++visibleRenderers;
        renderer->AppendDrawItems(camera, items);
    }

    std::vector<const DrawItem*> solid;
    for (const DrawItem& item : items) {
        if (item.material->IsTransparent()) {
            transparent.push_back(&item);
        } else {
            solid.push_back(&item);
        }
    }
    // Equal mesh + material pairs end up next to each other and become one instanced draw.
    std::sort(solid.begin(), solid.end(), [](const DrawItem* a, const DrawItem* b) {
        return std::tuple(a->material->ShaderName(), a->material->Id(), a->mesh->Id()) <
               std::tuple(b->material->ShaderName(), b->material->Id(), b->mesh->Id());
    });
    for (const DrawItem* item : solid) {
        if (opaque.empty() || opaque.back().first->material != item->material ||
            opaque.back().first->mesh != item->mesh) {
            opaque.push_back(Batch{item, {}});
        }
        opaque.back().models.push_back(item->model);
    }

    const Vector3 eye = camera.GetTransform().Position();
    const Vector3 forward = camera.GetTransform().Forward();
    auto depth = [&](const DrawItem* item) { return glm::dot(Vector3(item->model[3]) - eye, forward); };
    std::stable_sort(transparent.begin(), transparent.end(), [&](const DrawItem* a, const DrawItem* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return depth(a) > depth(b);
    });
}

RenderSystem::RenderSystem() : m_device(std::make_unique<GlDevice>()) {}

RenderSystem::~RenderSystem() = default;

bool RenderSystem::IsReady() const {
    return m_device->IsReady();
}

void RenderSystem::SetOffscreenSize(int width, int height) {
    m_offscreenWidth = std::max(width, 0);
    m_offscreenHeight = std::max(height, 0);
    m_device->SetOffscreenSize(m_offscreenWidth, m_offscreenHeight);
}

int RenderSystem::TargetWidth() const {
    return m_offscreenWidth > 0 ? m_offscreenWidth : Screen::Width();
}
int RenderSystem::TargetHeight() const {
    return m_offscreenHeight > 0 ? m_offscreenHeight : Screen::Height();
}

void RenderSystem::OnRender(World& world) {
    if (m_failed) return;
    if (!m_device->IsReady() && !m_device->Initialize()) {
        Log::Error("Renderer could not start; nothing will be drawn");
        m_failed = true;
        return;
    }
    const int width = TargetWidth();
    const int height = TargetHeight();
    m_device->BeginFrame(width, height);
    const std::vector<Renderer*> renderers = Renderer::AllRenderers(world);
    const std::shared_ptr<Material>& sky = RenderSettings::Current().skybox;
    int visible = 0;
    for (Camera* camera : Camera::AllCameras(world)) {
        CameraFrame frame{camera->WorldToCameraMatrix(), camera->ProjectionMatrix(),
                          camera->GetTransform().Position()};
        m_device->BeginCamera(camera->PixelRect(), camera->ClearFlags(), camera->BackgroundColor(), frame);
        if (camera->ClearFlags() == CameraClearFlags::Skybox && sky) m_device->DrawSky(*sky);
        m_queue.Build(*camera, renderers);
        visible += m_queue.visibleRenderers;
        for (const RenderQueue::Batch& batch : m_queue.opaque) {
            m_device->DrawOpaque(*batch.first->mesh, *batch.first->material, batch.models);
        }
        for (const DrawItem* item : m_queue.transparent) {
            m_device->DrawTransparent(*item->mesh, *item->material, item->model);
        }
    }
    if (m_uiProvider) {
        if (const UiDrawList* list = m_uiProvider()) m_device->DrawUi(*list, width, height);
    }
    m_device->EndFrame();
    m_stats = m_device->Stats();
    m_stats.visibleRenderers = visible;
}

std::vector<uint8_t> RenderSystem::ReadPixels() {
    return m_device->ReadPixels(TargetWidth(), TargetHeight());
}

void RenderSystem::Finish() {
    m_device->Finish();
}

}  // namespace engine
