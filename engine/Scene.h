#pragma once
// A loaded scene: the root objects built by its builder. A scene runs (its
// objects get their hooks) once its load has completed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class World;

class Scene {
public:
    Scene(World& world, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_name; }
    int BuildIndex() const { return m_buildIndex; }
    // Unique for the life of the world: scenes reloaded by build index get a new one.
    uint64_t Handle() const { return m_handle; }
    bool IsLoaded() const { return m_running; }
    bool IsRunning() const { return m_running; }
    World& GetWorld() const { return *m_world; }

    std::vector<SceneObject*> RootObjects() const;
    size_t RootCount() const { return m_roots.size(); }
    // A new root object of this scene.
    SceneObject& CreateObject(std::string name);

private:
    friend class World;
    friend class SceneManager;
    friend class SceneObject;

    World* m_world;
    std::string m_name;
    int m_buildIndex;
    uint64_t m_handle;
    bool m_running = false;
    // Set once its objects are being destroyed: new objects no longer go into it.
    bool m_unloading = false;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
};

}  // namespace engine
