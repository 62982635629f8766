/*
 * Keeps ownership, scene membership and running state in step as objects are moved, switched on
 * and off or given components. Each object in the graph is held by one unique_ptr, in its parent's
 * m_children or its scene's m_roots, and m_parent is only the way back up. SetActive and SetParent
 * compare IsRunning before and after their change and let the World activate or deactivate the
 * tree when it differs.
 */
#include "engine/SceneObject.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace engine {

SceneObject::SceneObject(std::string name, World& world)
    : Object(std::move(name)), m_world(&world), m_transform(*this) {}

SceneObject::~SceneObject() {
    // Children first, then components, so nothing outlives what it hangs off.
    m_children.clear();
    // Without these two calls the order would be reversed, because members are destroyed last
    // declared first and m_components is declared after m_children.
    m_components.clear();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) {
        Log::Error("SetLayer: layer {0} of '{1}' is outside 0..31; unchanged", layer, Name());
        return;
    }
    m_layer = layer;
}

// Worked out on each call by walking up to the root. Nothing is cached, so switching a parent off
// needs no update in its descendants.
bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* object = this; object != nullptr; object = object->m_parent) {
        if (!object->m_activeSelf) return false;
    }
    return true;
}

bool SceneObject::IsRunning() const {
    return m_scene != nullptr && m_scene->m_running && ActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    // Switching on a child under an inactive parent changes its flag but leaves IsRunning false
    // both times, so nothing is activated until an ancestor's change makes it run.
    const bool wasRunning = IsRunning();
    m_activeSelf = active;
    const bool running = IsRunning();
    if (!wasRunning && running) {
        m_world->ActivateTree(*this);
    } else if (wasRunning && !running) {
        m_world->DeactivateTree(*this);
    }
}

SceneObject* SceneObject::Child(size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

// For "arm/hand" the head is "arm" and "hand" is searched below it. Siblings may share a name: if
// the first "arm" has no "hand", the next one is tried. Inactive children are found too.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : m_children) {
        if (child->Name() != head) continue;
        if (slash == std::string_view::npos) return child.get();
        if (SceneObject* found = child->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

size_t SceneObject::SiblingIndex() const {
    const auto& siblings =
        m_parent != nullptr ? m_parent->m_children : (m_scene != nullptr ? m_scene->m_roots : m_children);
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return i;
    }
    return 0;
}

// Starts at the parent, so an object is not a child of itself; SetParent therefore tests that case
// separately.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* object = m_parent; object != nullptr; object = object->m_parent) {
        if (object == &ancestor) return true;
    }
    return false;
}

SceneObject& SceneObject::Root() {
    SceneObject* object = this;
    while (object->m_parent != nullptr) object = object->m_parent;
    return *object;
}

static std::unique_ptr<SceneObject> TakeFrom(std::vector<std::unique_ptr<SceneObject>>& owners,
                                             SceneObject* object) {
    auto found =
        std::find_if(owners.begin(), owners.end(), [object](const auto& p) { return p.get() == object; });
    if (found == owners.end()) return nullptr;
    std::unique_ptr<SceneObject> taken = std::move(*found);
    // The moved-from slot is removed as well, since loops over children and roots dereference each
    // entry without a null check.
    owners.erase(found);
    return taken;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // With A above B above C, moving A under C would leave the three owning one another, cut off
    // from the scene.
    if (parent == this || (parent != nullptr && parent->IsChildOf(*this))) {
        Log::Error("SetParent: '{0}' cannot become a child of itself or of its own descendant", Name());
        return;
    }
    Scene* targetScene = parent != nullptr ? parent->m_scene : m_scene;
    if (targetScene == nullptr) {
        Log::Error("SetParent: '{0}' has no scene to move into", Name());
        return;
    }
    // Read before m_parent changes, so that the pose from the old place can be restored below.
    const Vector3 position = m_transform.Position();
    const Quaternion rotation = m_transform.Rotation();
    const Vector3 scale = m_transform.LossyScale();
    const bool wasRunning = IsRunning();

    // From here until the push_back, this local is the sole owner; returning in between would
    // destroy the object.
    std::unique_ptr<SceneObject> self =
        TakeFrom(m_parent != nullptr ? m_parent->m_children : m_scene->m_roots, this);
    if (!self) {
        Log::Error("SetParent: '{0}' is not owned by its parent or scene", Name());
        return;
    }
    m_parent = parent;
    if (parent != nullptr) {
        parent->m_children.push_back(std::move(self));
    } else {
        targetScene->m_roots.push_back(std::move(self));
    }
    // Descendants keep their own m_scene, which their IsRunning reads, so the whole subtree is
    // updated before the running state is compared.
    SetSceneRecursive(targetScene);
    ++m_world->m_hierarchyVersion;
    m_transform.ParentChanged();

    if (worldPositionStays) {
        m_transform.SetPosition(position);
        m_transform.SetRotation(rotation);
        const Vector3 parentScale = parent != nullptr ? parent->m_transform.LossyScale() : Vector3(1.0f);
        // World scale divided by the parent's gives the local scale: 6 under a parent of 2 becomes
        // 3. An axis where the parent's scale is zero keeps the world value, avoiding a division
        // by zero.
        m_transform.SetLocalScale({parentScale.x != 0.0f ? scale.x / parentScale.x : scale.x,
                                   parentScale.y != 0.0f ? scale.y / parentScale.y : scale.y,
                                   parentScale.z != 0.0f ? scale.z / parentScale.z : scale.z});
    }

    // A move between two running places leaves both values true, so no activation or deactivation
    // follows.
    const bool running = IsRunning();
    if (!wasRunning && running) {
        m_world->ActivateTree(*this);
    } else if (wasRunning && !running) {
        m_world->DeactivateTree(*this);
    }
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& attached = *component;
    // Set before OnCreate runs, because the component's own GetComponent calls go through its
    // owner.
    attached.m_owner = this;
    m_components.push_back(std::move(component));
    // On an object that is not running, the component is just stored and m_created is left as it
    // was.
    if (!IsRunning()) return;
    attached.m_created = true;
    attached.RunHook(&Component::OnCreate, "OnCreate");
    // OnCreate may have disabled the component, enabled it already, asked for its destruction or
    // switched the object off, so each of these is tested again after the hook.
    if (attached.m_enabled && !attached.m_live && !attached.IsDestroyRequested() && IsRunning()) {
        m_world->EnableComponent(attached);
    }
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (auto& child : m_children) child->SetSceneRecursive(scene);
}

}  // namespace engine
