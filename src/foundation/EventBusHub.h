#pragma once
// One instance per event class, created on first request.
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "foundation/BaseEventBusAction.h"
#include "foundation/EventBusActionClass.h"

namespace VelmoraTools {

class EventBusHub {
public:
    template <class E>
    E& Get() {
        static_assert(std::is_base_of_v<BaseEventBusAction, E>, "events derive from EventBusAction");
        const auto found = eventBusActions.find(typeid(E));
        if (found != eventBusActions.end()) return static_cast<E&>(*found->second);
        return Bind<E>();
    }
    // The same for an event class chosen at run time.
    BaseEventBusAction& Get(const EventBusActionClass& eventClass);

    // Creates and registers the instance of the class; an already registered class keeps
    // its instance (the second Bind is logged as an error).
    template <class E>
    E& Bind() {
        return static_cast<E&>(Bind(EventBusActionClass::Of<E>()));
    }
    BaseEventBusAction& Bind(const EventBusActionClass& eventClass);

    bool IsBound(std::type_index type) const { return eventBusActions.count(type) > 0; }

private:
    std::unordered_map<std::type_index, std::unique_ptr<BaseEventBusAction>> eventBusActions;
};

}  // namespace VelmoraTools
