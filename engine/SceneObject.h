/*
 * Declares the scene graph node and defines its component templates. AddComponent is where the
 * concrete component type is known, so it records a clone function and the overridden frame hooks
 * there before AttachComponent stores the component and, on a running object, starts it. The
 * searches match by dynamic_cast, so asking for a base class also finds derived components.
 * Component's own search templates are defined at the end, where SceneObject is complete, and
 * forward to the owner.
 */
#pragma once
// A node of the scene graph: name, tag, layer, active flag, transform, children
// and components. Objects own their children and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class Scene;
class World;

class SceneObject final : public Object {
public:
    // Valid layers are 0 to 31; SetLayer refuses others and keeps the old value.
    static constexpr int LAYER_COUNT = 32;

    SceneObject(std::string name, World& world);
    ~SceneObject() override;
    // Children and components point back to this address, so an object must stay where it was
    // made. Deleting the copy constructor also suppresses the implicit move.
    SceneObject(const SceneObject&) = delete;

    World& GetWorld() const { return *m_world; }
    Scene* GetScene() const { return m_scene; }
    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }

    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer);

    // The object's own flag, which can be true while an inactive ancestor keeps it from running.
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    // Active in hierarchy inside a running scene: its components get their hooks.
    bool IsRunning() const;

    // Null for a root object.
    SceneObject* Parent() const { return m_parent; }
    // Moves this object under `parent` (null: a root of the parent's or own scene).
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return m_children.size(); }
    SceneObject* Child(size_t index) const;
    // A live view of the list: SetParent on a child, or moving another object in, changes the
    // vector, so don't do either while looping over it.
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return m_children; }
    // A direct child by name, or a path of names separated by '/'.
    SceneObject* FindChild(std::string_view path) const;
    size_t SiblingIndex() const;
    bool IsChildOf(const SceneObject& ancestor) const;
    SceneObject& Root();

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Searches this object and its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Searches this object and its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

private:
    friend class World;
    friend class Scene;
    // One instance per component type, kept in m_cloner so that a component can be copied later
    // through a Component reference.
    template <class T>
    static std::unique_ptr<Component> Clone(const Component& source);
    // The tree walks behind the searches in children, for an object already known to pass
    // the active check: one list for the whole tree, and each child checks its own flag only.
    template <class T>
    T* FirstInTree(bool includeInactive) const;
    template <class T>
    void AppendFromTree(std::vector<T*>& out, bool includeInactive) const;
    void AttachComponent(std::unique_ptr<Component> component);
    void SetSceneRecursive(Scene* scene);

    World* m_world;
    // Null until the object is placed in a scene. SetParent keeps it the same throughout a moved
    // subtree.
    Scene* m_scene = nullptr;
    // Not an owner: the parent holds this object through its m_children.
    SceneObject* m_parent = nullptr;
    Transform m_transform;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    // In sibling order, with newly parented objects at the end. Since each child has its own
    // allocation, pointers to it survive growth of the vector.
    std::vector<std::unique_ptr<SceneObject>> m_children;
    // In the order added, which decides what GetComponent returns when several match.
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T>
std::unique_ptr<Component> SceneObject::Clone(const Component& source) {
    // The cast is valid only if the source really is a T, which holds because AddComponent pairs
    // this function with a component it has just made as T. Types that cannot be copied compile as
    // well and give null, so callers must check the result.
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(static_cast<const T&>(source));
    } else {
        return nullptr;
    }
}

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes component types");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the pointer is moved away; the object owns the component from AttachComponent
    // on, and the caller gets only a reference.
    T& added = *component;
    // Both fields must be set before AttachComponent, which may run OnCreate and enable the
    // component before it returns.
    component->m_cloner = &SceneObject::Clone<T>;
    component->m_frameHooks = Component::OverriddenFrameHooks<T>();
    AttachComponent(std::move(component));
    return added;
}

// Returns the earliest added match, or null. The component's enabled flag is not considered.
template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : m_components) {
        if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : m_components) {
        if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return found;
}

template <class T>
T* SceneObject::FirstInTree(bool includeInactive) const {
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : m_children) {
        // Skipping an inactive child skips its whole subtree, even where objects further down have
        // their own flag set.
        if (!includeInactive && !child->m_activeSelf) continue;
        // Depth first: if the first child's grandchild and the second child both have a T, the
        // grandchild's is returned.
        if (T* found = child->FirstInTree<T>(includeInactive)) return found;
    }
    return nullptr;
}

// Visits objects in the same order as FirstInTree, so the first entry in the list is what
// GetComponentInChildren would return.
template <class T>
void SceneObject::AppendFromTree(std::vector<T*>& out, bool includeInactive) const {
    for (const auto& component : m_components) {
        if (auto* match = dynamic_cast<T*>(component.get())) out.push_back(match);
    }
    for (const auto& child : m_children) {
        if (includeInactive || child->m_activeSelf) child->AppendFromTree(out, includeInactive);
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    // Ancestors are checked once, here. An object that is active itself but sits under an inactive
    // parent gives null unless includeInactive is set.
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    return FirstInTree<T>(includeInactive);
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (includeInactive || ActiveInHierarchy()) AppendFromTree(found, includeInactive);
    return found;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    // Starts with this object, so its own component wins over an ancestor's. Active flags are
    // ignored on the way up.
    for (const SceneObject* object = this; object != nullptr; object = object->m_parent) {
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

// These three need m_owner, which AttachComponent sets after construction, so a component's
// constructor cannot use them; OnCreate can.
template <class T>
T* Component::GetComponent() const {
    return m_owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return m_owner->GetComponentInParent<T>();
}

}  // namespace engine
