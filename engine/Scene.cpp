/*
 * Creates a scene's root objects, which the scene owns, and hands them out as plain pointers and
 * references.
 */
#include "engine/Scene.h"

#include <atomic>

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_nextSceneHandle{1};
}

Scene::Scene(World& world, std::string name, int buildIndex)
    : m_world(&world), m_name(std::move(name)), m_buildIndex(buildIndex), m_handle(g_nextSceneHandle++) {}

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> roots;
    roots.reserve(m_roots.size());
    for (const auto& root : m_roots) roots.push_back(root.get());
    return roots;
}

SceneObject& Scene::CreateObject(std::string name) {
    auto object = std::make_unique<SceneObject>(std::move(name), *m_world);
    SceneObject& created = *object;
    // Moving the unique_ptr below leaves the object itself in place, so `created` stays valid once
    // m_roots owns it.
    created.m_scene = this;
    m_roots.push_back(std::move(object));
    return created;
}

}  // namespace engine
