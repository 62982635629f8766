#pragma once
// One instance per event class, created on first request.
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/Log.h"
#include "foundation/BaseEventBusAction.h"
#include "foundation/FullClassName.h"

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

    // Creates and registers the instance of E; an already registered class keeps its instance.
    template <class E>
    E& Bind() {
        static_assert(std::is_base_of_v<BaseEventBusAction, E>, "events derive from EventBusAction");
        const auto found = eventBusActions.find(typeid(E));
        if (found != eventBusActions.end()) {
            engine::Log::Error("EventBusAction already registered for type {0}", FullClassName<E>());
            return static_cast<E&>(*found->second);
        }
        auto created = std::make_unique<E>();
        E& bound = *created;
        eventBusActions.emplace(typeid(E), std::move(created));
        return bound;
    }

    bool IsBound(std::type_index type) const { return eventBusActions.count(type) > 0; }

private:
    std::unordered_map<std::type_index, std::unique_ptr<BaseEventBusAction>> eventBusActions;
};

}  // namespace VelmoraTools
