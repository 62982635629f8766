#pragma once
// Describes an object tree in a few chained lines, then builds it as a template
// (for Instantiate) or as a live object:
//
//   SceneObject& plane = TemplateBuilder(world, "Plane").Layer(8).Tag("Plane").At({0, 0, 10})
//       .Child("Body", [&](TemplateBuilder& b) { b.Add<MeshRenderer>(mesh, material); })
//       .Add<BoxCollider>([](BoxCollider& c) { c.SetSize({4, 1, 6}); })
//       .Build();
//
// `Add<T>(args...)` constructs the component with `args`; a last argument callable with
// `T&` sets its fields instead of being passed on. Building runs in two passes: first
// every object and component of the tree is made (with the `Do` steps, in order), then
// the field setters run, so a setter may look up any object or component of the tree.
// A live object gets its OnCreate and OnEnable hooks only after both passes.
//
// A description may be built any number of times; every build makes a fresh tree.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/SceneObject.h"

namespace engine {

class Component;
class World;

class TemplateBuilder {
public:
    TemplateBuilder(World& world, std::string name);

    TemplateBuilder& Layer(int layer);
    TemplateBuilder& Tag(std::string tag);
    TemplateBuilder& Active(bool active);
    // The local pose under the parent (the world pose for a root).
    TemplateBuilder& At(const Vector3& localPosition);
    TemplateBuilder& Rotation(const Quaternion& localRotation);
    // Degrees about z, then x, then y.
    TemplateBuilder& Euler(const Vector3& localDegrees);
    TemplateBuilder& Scale(const Vector3& localScale);
    TemplateBuilder& Scale(float uniform) { return Scale(Vector3{uniform}); }

    // A child described by `describe`, which receives the child's own builder.
    TemplateBuilder& Child(std::string name, const std::function<void(TemplateBuilder&)>& describe);
    // A child from a description made elsewhere (shared parts).
    TemplateBuilder& Child(TemplateBuilder child);

    template <class T, class... Args>
    TemplateBuilder& Add(Args&&... args);

    // A free step on the object while the tree is made, in order with the components
    // (a skeleton built under it, say).
    TemplateBuilder& Do(std::function<void(SceneObject&)> step);

    // An inactive-world template: it never runs; copy it with World::Instantiate.
    SceneObject& Build() const;
    // A live object under `parent` (else a root of the active scene).
    SceneObject& BuildObject(SceneObject* parent = nullptr) const;

    const std::string& Name() const { return m_name; }

private:
    // One step of making the tree: a component added (with its field setter, if any)
    // or a free step.
    struct Step {
        std::function<Component&(SceneObject&)> add;
        std::function<void(Component&)> configure;
        std::function<void(SceneObject&)> run;
    };
    struct PendingSetter {
        Component* component;
        const std::function<void(Component&)>* configure;
    };

    // Whether the last of `Args` is a field setter for T.
    template <class T, class... Args>
    struct LastConfigures : std::false_type {};
    template <class T, class A>
    struct LastConfigures<T, A> : std::bool_constant<std::is_invocable_v<std::decay_t<A>&, T&>> {};
    template <class T, class A, class B, class... Rest>
    struct LastConfigures<T, A, B, Rest...> : LastConfigures<T, B, Rest...> {};

    template <class T, class... Args>
    static std::function<Component&(SceneObject&)> Adder(Args&&... args);
    template <class T, class F>
    static std::function<void(Component&)> Setter(F&& setter);
    template <class T, class Tuple, size_t... I>
    TemplateBuilder& AddSplit(Tuple&& all, std::index_sequence<I...>);

    void Make(SceneObject& object, bool isRoot, std::vector<PendingSetter>& setters) const;

    World* m_world;
    std::string m_name;
    std::optional<int> m_layer;
    std::optional<std::string> m_tag;
    bool m_active = true;
    Vector3 m_position{0.0f};
    Quaternion m_rotation{1.0f, 0.0f, 0.0f, 0.0f};  // identity (w first)
    Vector3 m_scale{1.0f};
    std::vector<Step> m_steps;
    std::vector<TemplateBuilder> m_children;
    // Steps and children interleave in the order they were described.
    std::vector<std::pair<bool, size_t>> m_order;  // (is child, index)
};

template <class T, class... Args>
std::function<Component&(SceneObject&)> TemplateBuilder::Adder(Args&&... args) {
    // Copies of the arguments: every build constructs its component from them afresh.
    return [... captured = std::forward<Args>(args)](SceneObject& object) -> Component& {
        return object.AddComponent<T>(captured...);
    };
}

template <class T, class F>
std::function<void(Component&)> TemplateBuilder::Setter(F&& setter) {
    return [setter = std::forward<F>(setter)](Component& component) mutable {
        setter(static_cast<T&>(component));
    };
}

template <class T, class Tuple, size_t... I>
TemplateBuilder& TemplateBuilder::AddSplit(Tuple&& all, std::index_sequence<I...>) {
    constexpr size_t LAST = std::tuple_size_v<std::remove_reference_t<Tuple>> - 1;
    Step step;
    step.add = Adder<T>(std::get<I>(std::forward<Tuple>(all))...);
    step.configure = Setter<T>(std::get<LAST>(std::forward<Tuple>(all)));
    m_order.emplace_back(false, m_steps.size());
    m_steps.push_back(std::move(step));
    return *this;
}

template <class T, class... Args>
TemplateBuilder& TemplateBuilder::Add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "Add takes component types");
    if constexpr (LastConfigures<T, Args...>::value) {
        return AddSplit<T>(std::forward_as_tuple(std::forward<Args>(args)...),
                           std::make_index_sequence<sizeof...(Args) - 1>{});
    } else {
        Step step;
        step.add = Adder<T>(std::forward<Args>(args)...);
        m_order.emplace_back(false, m_steps.size());
        m_steps.push_back(std::move(step));
        return *this;
    }
}

}  // namespace engine
