/*
 * Records a description of an object tree and replays it into the world on each build. The chained
 * calls only store values; m_order remembers how components, free steps and children were
 * interleaved. Make walks that order depth first and gathers field setters into one list, which
 * Build or BuildObject runs after the tree exists. The root's active flag comes last.
 */
#include "engine/authoring/TemplateBuilder.h"

#include "engine/World.h"

namespace engine {

TemplateBuilder::TemplateBuilder(World& world, std::string name) : m_world(&world), m_name(std::move(name)) {}

TemplateBuilder& TemplateBuilder::Layer(int layer) {
    m_layer = layer;  // checked (and logged) by the object when built
    return *this;
}

TemplateBuilder& TemplateBuilder::Tag(std::string tag) {
    m_tag = std::move(tag);
    return *this;
}

TemplateBuilder& TemplateBuilder::Active(bool active) {
    m_active = active;
    return *this;
}

TemplateBuilder& TemplateBuilder::At(const Vector3& localPosition) {
    m_position = localPosition;
    return *this;
}

TemplateBuilder& TemplateBuilder::Rotation(const Quaternion& localRotation) {
    m_rotation = localRotation;
    return *this;
}

// Writes the same field as Rotation, so the later call wins. The engine:: prefix is needed because
// this method hides the free function of that name.
TemplateBuilder& TemplateBuilder::Euler(const Vector3& localDegrees) {
    m_rotation = engine::Euler(localDegrees);
    return *this;
}

TemplateBuilder& TemplateBuilder::Scale(const Vector3& localScale) {
    m_scale = localScale;
    return *this;
}

TemplateBuilder& TemplateBuilder::Child(std::string name,
                                        const std::function<void(TemplateBuilder&)>& describe) {
    TemplateBuilder child(*m_world, std::move(name));
    if (describe) describe(child);
    return Child(std::move(child));
}

// The index is taken before the push, so it is that of the new child. The builder is held by
// value: changing the original afterwards does not alter this tree.
TemplateBuilder& TemplateBuilder::Child(TemplateBuilder child) {
    m_order.emplace_back(true, m_children.size());
    m_children.push_back(std::move(child));
    return *this;
}

// An empty function is dropped. A filled `run` is what marks a Step as free in Make, where `add`
// is then not called.
TemplateBuilder& TemplateBuilder::Do(std::function<void(SceneObject&)> step) {
    if (!step) return *this;
    Step free;
    free.run = std::move(step);
    m_order.emplace_back(false, m_steps.size());
    m_steps.push_back(std::move(free));
    return *this;
}

// Layer and tag are applied only if described; otherwise the object keeps what it was created
// with.
void TemplateBuilder::Make(SceneObject& object, bool isRoot, std::vector<PendingSetter>& setters) const {
    if (m_layer) object.SetLayer(*m_layer);
    if (m_tag) object.SetTag(*m_tag);
    Transform& transform = object.GetTransform();
    transform.SetLocalPosition(m_position);
    transform.SetLocalRotation(m_rotation);
    transform.SetLocalScale(m_scale);
    for (const auto& [isChild, index] : m_order) {
        if (isChild) {
            const TemplateBuilder& child = m_children[index];
            SceneObject& made = m_world->CreateObject(child.m_name, &object);
            // The child's whole subtree is made before the next step here, and it shares the
            // setter list. Component A, a child holding B, then component C therefore have their
            // setters run as A, B, C.
            child.Make(made, /*isRoot=*/false, setters);
            continue;
        }
        const Step& step = m_steps[index];
        if (step.run) {
            step.run(object);
            continue;
        }
        Component& added = step.add(object);
        // Points into this builder's own steps, so the description must stay unchanged until the
        // setters have run.
        if (step.configure) setters.push_back({&added, &step.configure});
    }
    // The root's flag is set by the caller, once the whole tree is ready.
    if (!isRoot && !m_active) object.SetActive(false);
}

SceneObject& TemplateBuilder::Build() const {
    SceneObject& root = m_world->CreateTemplate(m_name);
    std::vector<PendingSetter> setters;
    Make(root, /*isRoot=*/true, setters);
    for (const PendingSetter& pending : setters) (*pending.configure)(*pending.component);
    root.SetActive(m_active);
    return root;
}

SceneObject& TemplateBuilder::BuildObject(SceneObject* parent) const {
    SceneObject& root = m_world->CreateObject(m_name, parent);
    // Held inactive while it is put together: no hook runs on a half-made tree.
    root.SetActive(false);
    std::vector<PendingSetter> setters;
    Make(root, /*isRoot=*/true, setters);
    for (const PendingSetter& pending : setters) (*pending.configure)(*pending.component);
    root.SetActive(m_active);
    return root;
}

}  // namespace engine
