#pragma once
// An event class as a run-time value: its identity, its name and a way to make its
// instance. Lets a hub bind an event class chosen at run time (from a table, a tool or
// a loaded list) as well as one named in the code.
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "foundation/BaseEventBusAction.h"
#include "foundation/FullClassName.h"

namespace VelmoraTools {

class EventBusActionClass {
public:
    template <class E>
    static EventBusActionClass Of() {
        static_assert(std::is_base_of_v<BaseEventBusAction, E>, "events derive from EventBusAction");
        static_assert(std::is_default_constructible_v<E>,
                      "the bus makes events with their parameterless constructor");
        return EventBusActionClass(typeid(E), &FullClassName<E>, &Make<E>);
    }

    std::type_index Type() const { return m_type; }
    const std::string& Name() const { return m_name(); }
    std::unique_ptr<BaseEventBusAction> CreateInstance() const { return m_make(); }

    friend bool operator==(const EventBusActionClass& a, const EventBusActionClass& b) {
        return a.m_type == b.m_type;
    }

private:
    using NameFn = const std::string& (*)();
    using MakeFn = std::unique_ptr<BaseEventBusAction> (*)();

    EventBusActionClass(std::type_index type, NameFn name, MakeFn make)
        : m_type(type), m_name(name), m_make(make) {}

    template <class E>
    static std::unique_ptr<BaseEventBusAction> Make() {
        return std::make_unique<E>();
    }

    std::type_index m_type;
    NameFn m_name;
    MakeFn m_make;
};

}  // namespace VelmoraTools
