#pragma once
// An event of the event bus. Declare one by deriving a class from EventBusAction<>
// (handlers take no argument) or EventBusAction<T> (handlers take one T); the bus
// keeps one instance per class. Handlers are free functions, (object, member
// function) pairs, or callables (AddListener returns the token to remove them with).
// Removing takes out the most recent registration; Invoke calls them in order.
#include <utility>

#include "engine/Event.h"
#include "foundation/BaseEventBusAction.h"

namespace VelmoraTools {

template <class T = void>
class EventBusAction : public BaseEventBusAction {
public:
    template <class... Handler>
    auto AddListener(Handler&&... handler) {
        return callback.Add(std::forward<Handler>(handler)...);
    }
    template <class... Handler>
    void RemoveListener(Handler&&... handler) {
        callback.Remove(std::forward<Handler>(handler)...);
    }
    void RemoveAllListener() { callback.Clear(); }
    void Invoke(T argument) { callback.Invoke(argument); }

    engine::Event<T> callback;
};

template <>
class EventBusAction<void> : public BaseEventBusAction {
public:
    template <class... Handler>
    auto AddListener(Handler&&... handler) {
        return callback.Add(std::forward<Handler>(handler)...);
    }
    template <class... Handler>
    void RemoveListener(Handler&&... handler) {
        callback.Remove(std::forward<Handler>(handler)...);
    }
    void RemoveAllListener() { callback.Clear(); }
    void Invoke() { callback.Invoke(); }

    engine::Event<> callback;
};

}  // namespace VelmoraTools
