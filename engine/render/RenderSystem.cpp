/*
 * Gathers the world's enabled renderers and turns them into sorted, instanced draw calls for each
 * camera. OnRender begins the frame, then for each camera clears, draws the sky, builds the queue,
 * uploads its instance and palette lists and draws the batches that index them. Build culls,
 * collects items, sorts solid and blended ones by different rules and lets Append fold neighbours
 * into batches. Batches point into `items`, so they hold only until the next Build, and one queue
 * serves every camera in turn.
 */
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

namespace {

// Which GPU program draws an item: particles and skinned meshes have their own, the rest share one.
int ProgramKey(const DrawItem& item) {
    // The material kind is asked first, so a particle item gets key 1 even when it carries a
    // palette.
    if (item.material->Kind() == ShaderKind::Particle) return 1;
    return item.palette != nullptr ? 2 : 0;
}

bool IsSkinned(const DrawItem& item) {
    return item.palette != nullptr;
}

Color InstanceColor(const DrawItem& item) {
    return item.material->MainColor() * item.tint;
}

// Items that differ only in their colour and place draw as one instanced call.
bool DrawAlike(const DrawItem& a, const DrawItem& b) {
    // A batch is drawn with its first item's material. The main colour already travels in each
    // instance, so two materials of one kind and texture can share a draw although their colours
    // differ.
    return a.mesh == b.mesh && IsSkinned(a) == IsSkinned(b) &&
           (a.material == b.material || (a.material->Kind() == b.material->Kind() &&
                                         a.material->MainTexture() == b.material->MainTexture()));
}

}  // namespace

void RenderQueue::Append(std::vector<Batch>& batches, const DrawItem& item, bool startsBatch) {
    // Instances of a batch must lie back to back, because a batch stores only a start and a count.
    // With five instances already listed, a new batch starts at 5 and its next two items make it
    // cover 5 and 6.
    if (startsBatch || batches.empty()) {
        batches.push_back(Batch{&item, static_cast<uint32_t>(instances.size()), 0, IsSkinned(item)});
    }
    InstanceData instance{item.model, InstanceColor(item)};
    if (IsSkinned(item)) {
        // Taken before the insert, so it is the index of this item's first matrix: two items of 30
        // bones get bases 0 and 30.
        instance.paletteBase = static_cast<float>(palettes.size());
        palettes.insert(palettes.end(), item.palette, item.palette + item.paletteSize);
    }
    instances.push_back(instance);
    batches.back().count += 1;
}

void RenderQueue::Build(const Camera& camera, const std::vector<Renderer*>& renderers) {
    items.clear();
    instances.clear();
    palettes.clear();
    opaque.clear();
    transparent.clear();
    m_solid.clear();
    m_blended.clear();
    visibleRenderers = 0;
    const Frustum frustum = camera.ViewFrustum();
    for (Renderer* renderer : renderers) {
        if (!camera.RendersLayer(renderer->Owner().Layer())) continue;
        if (!frustum.Intersects(renderer->WorldBounds())) continue;
        ++visibleRenderers;
        renderer->AppendDrawItems(camera, items);
    }

    // Pointers into `items` are taken only now that the list is complete; growing it in the loop
    // above could have moved its elements.
    for (const DrawItem& item : items) {
        if (item.material->IsTransparent()) {
            m_blended.push_back(&item);
        } else {
            m_solid.push_back(SortEntry{ProgramKey(item), item.material->Id(), item.mesh->Id(), &item});
        }
    }
    // Fewest state changes: programs switch least often, then materials, then meshes;
    // equal mesh + material pairs end up next to each other and become one instanced draw.
    std::sort(m_solid.begin(), m_solid.end(), [](const SortEntry& a, const SortEntry& b) {
        return std::tie(a.program, a.material, a.mesh) < std::tie(b.program, b.material, b.mesh);
    });
    const DrawItem* previous = nullptr;
    for (const SortEntry& entry : m_solid) {
        const bool starts = previous == nullptr || previous->material != entry.item->material ||
                            previous->mesh != entry.item->mesh ||
                            IsSkinned(*previous) != IsSkinned(*entry.item);
        Append(opaque, *entry.item, starts);
        previous = entry.item;
    }

    const Vector3 eye = camera.GetTransform().Position();
    const Vector3 forward = camera.GetTransform().Forward();
    // Depth is measured along the view direction, not as distance from the eye. With the eye at
    // the origin looking along +z, an item at (3, 0, 4) has depth 4, not 5.
    auto depth = [&](const DrawItem* item) { return glm::dot(Vector3(item->model[3]) - eye, forward); };
    // Ties keep the order renderers handed their items in (their place in `items`),
    // as a stable sort would, without its scratch buffer.
    std::sort(m_blended.begin(), m_blended.end(), [&](const DrawItem* a, const DrawItem* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        const float da = depth(a);
        const float db = depth(b);
        if (da != db) return da > db;
        return a < b;
    });
    // Only neighbours merge, so the far-to-near order is kept inside and across batches.
    previous = nullptr;
    for (const DrawItem* item : m_blended) {
        // With one mesh and shader kind, textures A, A, B, A give three batches: the last A may
        // not join the first two, as it would then be drawn before B.
        Append(transparent, *item, previous == nullptr || !DrawAlike(*previous, *item));
        previous = item;
    }
}

RenderSystem::RenderSystem() : m_device(std::make_unique<GlDevice>()) {}

// Defined here because the header only declares GlDevice, and unique_ptr needs the full type to
// delete it.
RenderSystem::~RenderSystem() = default;

bool RenderSystem::IsReady() const {
    return m_device->IsReady();
}

void RenderSystem::SetOffscreenSize(int width, int height) {
    // Negative sizes become 0, the value for which the target size falls back to the screen's.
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
    // A failed start is remembered, so Initialize is not tried again and the error is logged once
    // rather than every frame.
    if (m_failed) return;
    if (!m_device->IsReady() && !m_device->Initialize()) {
        Log::Error("Renderer could not start; nothing will be drawn");
        m_failed = true;
        return;
    }
    const int width = TargetWidth();
    const int height = TargetHeight();
    m_device->BeginFrame(width, height);
    Renderer::AllRenderers(world, m_renderers);
    // Cleared even without a provider, so lines from an earlier frame do not linger after the
    // provider is removed.
    m_debugLines.clear();
    if (m_debugLineProvider) m_debugLineProvider(m_debugLines);
    const std::shared_ptr<Material>& sky = RenderSettings::Current().skybox;
    int visible = 0;
    Camera::AllCameras(world, m_cameras);
    for (Camera* camera : m_cameras) {
        CameraFrame frame{camera->WorldToCameraMatrix(), camera->ProjectionMatrix(),
                          camera->GetTransform().Position()};
        m_device->BeginCamera(camera->PixelRect(), camera->ClearFlags(), camera->BackgroundColor(), frame);
        if (camera->ClearFlags() == CameraClearFlags::Skybox && sky) m_device->DrawSky(*sky);
        m_queue.Build(*camera, m_renderers);
        visible += m_queue.visibleRenderers;
        // The draws below name their instances only by range, so both lists must be uploaded
        // before the first batch.
        m_device->UploadInstances(m_queue.instances.data(), m_queue.instances.size());
        m_device->UploadPalettes(m_queue.palettes.data(), m_queue.palettes.size());
        for (const RenderQueue::Batch& batch : m_queue.opaque) {
            m_device->DrawOpaque(*batch.first->mesh, *batch.first->material, batch.firstInstance, batch.count,
                                 batch.skinned);
        }
        for (const RenderQueue::Batch& batch : m_queue.transparent) {
            m_device->DrawTransparent(*batch.first->mesh, *batch.first->material, batch.firstInstance,
                                      batch.count, batch.skinned);
        }
        m_device->DrawLines(m_debugLines.data(), m_debugLines.size());
    }
    if (m_uiProvider) {
        if (const UiDrawList* list = m_uiProvider()) m_device->DrawUi(*list, width, height);
    }
    m_device->EndFrame();
    // The device's numbers replace the whole struct, so the visible count has to be filled in
    // afterwards. A renderer seen by two cameras counts twice.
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
