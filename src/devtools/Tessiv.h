#pragma once
// The inspector's registry. C++ has no reflection, so a component type lists the members it
// wants in the panel once, with a type-checked builder, and Scan finds them on live components:
//
//     Tessiv::Mark<Rotator>("Rotator")
//         .Field("_speed", &Rotator::_speed, Tessiv::Command(0.25f))        // counter, step 0.25
//         .Field("_aroundAxis", &Rotator::_aroundAxis)                       // drop-down
//         .Method("SetSpeed", &Rotator::SetSpeed, Tessiv::Command("Turns per second"),
//                 Tessiv::Param("speed", 1.0f));                             // default argument
//
// Fields are data members (bool, integers, floats, std::string, enumerations described with
// DescribeEnum, Vector2, Vector3; other types are listed and reported as unsupported), or values
// reached through the component with Property(name, get, set). Methods
// name every parameter with Param(name) or Param(name, default); a default must convert to the
// parameter's type. Registering from outside the class reaches public members only; a class can
// mark its private methods from one of its own static functions. Marking the same name again
// replaces the earlier mark, so registering twice is harmless. Bases' marks apply to derived types.
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "devtools/Command.h"
#include "devtools/FieldValue.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class World;
}

namespace Tessiv {

// Reads and writes one field of a component; Write is false when the value does not fit.
struct FieldAccess {
    std::function<FieldValue(const engine::Component&)> read;
    std::function<bool(engine::Component&, const FieldValue&)> write;
};

struct FieldReference {
    std::string name;
    Command command;
    FieldAccess access;
};

struct Parameter {
    std::string name;
    FieldValue start;  // the declared default, else the zero of its kind
    bool hasDefault = false;
};

struct MethodReference {
    std::string name;
    Command command;
    std::vector<Parameter> parameters;
    std::function<void(engine::Component&, const std::vector<FieldValue>&)> invoke;
};

struct Minion {
    engine::Ref<engine::Component> component;
    std::vector<FieldReference> fields;
    std::vector<MethodReference> methods;
};

// Clears the registry, then records the marked members of each component, in order.
void Scan(const std::vector<engine::Component*>& components);
const std::vector<Minion>& Minions();
// Every component on every object (active or not) of the running scenes, the persistent one too.
std::vector<engine::Component*> ComponentsOfLoadedScenes(engine::World& world);

// ---- enumerations --------------------------------------------------------------------------

const EnumInfo* FindEnumInfo(std::type_index type);
void StoreEnumInfo(std::type_index type, EnumInfo info);

// Names an enumeration's values for drop-downs, in the order they are listed.
template <class E>
requires std::is_enum_v<E>
void DescribeEnum(std::string typeName, std::initializer_list<std::pair<const char*, E>> values) {
    EnumInfo info{std::move(typeName), {}};
    for (const auto& [name, value] : values) info.values.emplace_back(name, static_cast<int32_t>(value));
    StoreEnumInfo(typeid(E), std::move(info));
}

// ---- conversions between member types and FieldValue ----------------------------------------

template <class M>
FieldValue ToFieldValue(const M& member) {
    if constexpr (std::is_same_v<M, bool>) {
        return member;
    } else if constexpr (std::is_enum_v<M>) {
        const EnumInfo* info = FindEnumInfo(typeid(M));
        if (info == nullptr) return Unsupported{TypeName(typeid(M))};
        return EnumValue{static_cast<int32_t>(member), info};
    } else if constexpr (std::is_integral_v<M>) {
        return static_cast<int32_t>(member);
    } else if constexpr (std::is_floating_point_v<M>) {
        return static_cast<float>(member);
    } else if constexpr (std::is_same_v<M, std::string>) {
        return member;
    } else if constexpr (std::is_same_v<M, engine::Vector2> || std::is_same_v<M, engine::Vector3>) {
        return member;
    } else {
        return Unsupported{TypeName(typeid(M))};
    }
}

template <class M>
bool FromFieldValue(const FieldValue& value, M& out) {
    if constexpr (std::is_same_v<M, bool>) {
        if (const bool* on = std::get_if<bool>(&value)) return out = *on, true;
    } else if constexpr (std::is_enum_v<M>) {
        if (const EnumValue* choice = std::get_if<EnumValue>(&value))
            return out = static_cast<M>(choice->value), true;
    } else if constexpr (std::is_integral_v<M>) {
        if (const int32_t* number = std::get_if<int32_t>(&value)) return out = static_cast<M>(*number), true;
        // A float written into an integer field lands on the nearest integer.
        if (const float* number = std::get_if<float>(&value)) {
            if (!std::isfinite(*number)) return false;
            return out = static_cast<M>(std::lround(*number)), true;
        }
    } else if constexpr (std::is_floating_point_v<M>) {
        if (const float* number = std::get_if<float>(&value)) return out = static_cast<M>(*number), true;
        if (const int32_t* number = std::get_if<int32_t>(&value)) return out = static_cast<M>(*number), true;
    } else if constexpr (std::is_same_v<M, std::string>) {
        if (const std::string* text = std::get_if<std::string>(&value)) return out = *text, true;
    } else if constexpr (std::is_same_v<M, engine::Vector2> || std::is_same_v<M, engine::Vector3>) {
        if (const M* vector = std::get_if<M>(&value)) return out = *vector, true;
    }
    return false;
}

// The starting argument of a parameter without a default.
template <class M>
FieldValue ZeroOf() {
    if constexpr (std::is_same_v<M, std::string>) {
        return std::string("string");
    } else if constexpr (std::is_enum_v<M>) {
        const EnumInfo* info = FindEnumInfo(typeid(M));
        if (info == nullptr) return Unsupported{TypeName(typeid(M))};
        return EnumValue{info->values.empty() ? 0 : info->values.front().second, info};
    } else if constexpr (std::is_default_constructible_v<M>) {
        return ToFieldValue<M>(M{});
    } else {
        return Unsupported{TypeName(typeid(M))};
    }
}

// ---- the builder ----------------------------------------------------------------------------

template <class V = void>
struct Param {
    Param(std::string parameterName, V value)
        : name(std::move(parameterName)), defaultValue(std::move(value)) {}
    std::string name;
    V defaultValue;
};

template <>
struct Param<void> {
    explicit Param(std::string parameterName) : name(std::move(parameterName)) {}
    std::string name;
};

Param(const char*)->Param<void>;
template <class V>
Param(const char*, V) -> Param<V>;

struct MarkTable {
    std::type_index type = typeid(void);
    bool (*matches)(const engine::Component&) = nullptr;
    std::vector<FieldReference> fields;
    std::vector<MethodReference> methods;
};

MarkTable& TableFor(std::type_index type, bool (*matches)(const engine::Component&));

namespace detail {

template <class A, class P>
Parameter MakeParameter(const P& param) {
    using Argument = std::decay_t<A>;
    if constexpr (std::is_same_v<P, Param<void>>) {
        return Parameter{param.name, ZeroOf<Argument>(), false};
    } else {
        static_assert(std::is_convertible_v<decltype(param.defaultValue), Argument>,
                      "a parameter's default must convert to the parameter's type");
        return Parameter{param.name, ToFieldValue<Argument>(static_cast<Argument>(param.defaultValue)), true};
    }
}

template <class A>
std::decay_t<A> Argument(const std::vector<FieldValue>& arguments, size_t index) {
    using Decayed = std::decay_t<A>;
    static_assert(std::is_default_constructible_v<Decayed>,
                  "a marked method's parameters must be default-constructible");
    Decayed argument{};
    if (index < arguments.size()) FromFieldValue(arguments[index], argument);
    return argument;
}

template <class T, class Method, class... A, size_t... I>
void Call(T& target, Method method, const std::vector<FieldValue>& arguments, std::index_sequence<I...>) {
    (target.*method)(Argument<A>(arguments, I)...);
}

}  // namespace detail

template <class T>
class Marks {
public:
    explicit Marks(MarkTable& table) : m_table(table) {}

    template <class M>
    Marks& Field(std::string name, M T::*member, Command command = {}) {
        FieldAccess access{[member](const engine::Component& component) -> FieldValue {
                               const T* target = dynamic_cast<const T*>(&component);
                               return target != nullptr ? ToFieldValue<M>(target->*member) : FieldValue{};
                           },
                           [member](engine::Component& component, const FieldValue& value) {
                               T* target = dynamic_cast<T*>(&component);
                               return target != nullptr && FromFieldValue<M>(value, target->*member);
                           }};
        Replace(m_table.fields, FieldReference{std::move(name), std::move(command), std::move(access)});
        return *this;
    }

    // A value the component reaches rather than holds (a setting of a shared asset it uses,
    // say): `get` reads it, `set` writes it and says whether it could. Edited like a field.
    template <class M>
    Marks& Property(std::string name, std::function<M(const T&)> get, std::function<bool(T&, const M&)> set,
                    Command command = {}) {
        FieldAccess access{[get](const engine::Component& component) -> FieldValue {
                               const T* target = dynamic_cast<const T*>(&component);
                               return target != nullptr ? ToFieldValue<M>(get(*target)) : FieldValue{};
                           },
                           [set](engine::Component& component, const FieldValue& value) {
                               T* target = dynamic_cast<T*>(&component);
                               M converted{};
                               return target != nullptr && FromFieldValue<M>(value, converted) &&
                                      set(*target, converted);
                           }};
        Replace(m_table.fields, FieldReference{std::move(name), std::move(command), std::move(access)});
        return *this;
    }

    template <class R, class... A, class... P>
    Marks& Method(std::string name, R (T::*method)(A...), Command command, P... params) {
        return AddMethod<decltype(method), A...>(std::move(name), method, std::move(command), params...);
    }
    template <class R, class... A, class... P>
    Marks& Method(std::string name, R (T::*method)(A...) const, Command command, P... params) {
        return AddMethod<decltype(method), A...>(std::move(name), method, std::move(command), params...);
    }

private:
    template <class Pointer, class... A, class... P>
    Marks& AddMethod(std::string name, Pointer method, Command command, P... params) {
        static_assert(sizeof...(P) == sizeof...(A), "name every parameter of a marked method with Param");
        MethodReference reference{std::move(name), std::move(command), {}, {}};
        AddParameters<A...>(reference.parameters, std::index_sequence_for<A...>{},
                            std::tuple<P...>(params...));
        reference.invoke = [method](engine::Component& component, const std::vector<FieldValue>& arguments) {
            if (T* target = dynamic_cast<T*>(&component))
                detail::Call<T, Pointer, A...>(*target, method, arguments, std::index_sequence_for<A...>{});
        };
        Replace(m_table.methods, std::move(reference));
        return *this;
    }

    template <class... A, size_t... I, class Tuple>
    static void AddParameters(std::vector<Parameter>& parameters, std::index_sequence<I...>,
                              const Tuple& params) {
        (parameters.push_back(detail::MakeParameter<A>(std::get<I>(params))), ...);
    }

    template <class Reference>
    static void Replace(std::vector<Reference>& list, Reference reference) {
        for (Reference& existing : list) {
            if (existing.name == reference.name) {
                existing = std::move(reference);
                return;
            }
        }
        list.push_back(std::move(reference));
    }

    MarkTable& m_table;
};

template <class T>
requires std::is_base_of_v<engine::Component, T> Marks<T> Mark() {
    return Marks<T>(TableFor(typeid(T), [](const engine::Component& component) {
        return dynamic_cast<const T*>(&component) != nullptr;
    }));
}

}  // namespace Tessiv
