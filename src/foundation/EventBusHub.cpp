/*
 * Maps each event type to its one instance. Get binds only after a failed lookup, so the duplicate
 * error comes from calling Bind directly.
 */
#include "foundation/EventBusHub.h"

#include "engine/Log.h"

namespace VelmoraTools {

BaseEventBusAction& EventBusHub::Get(const EventBusActionClass& eventClass) {
    const auto found = eventBusActions.find(eventClass.Type());
    if (found != eventBusActions.end()) return *found->second;
    return Bind(eventClass);
}

BaseEventBusAction& EventBusHub::Bind(const EventBusActionClass& eventClass) {
    const auto found = eventBusActions.find(eventClass.Type());
    if (found != eventBusActions.end()) {
        engine::Log::Error("EventBusAction already registered for type {0}", eventClass.Name());
        return *found->second;
    }
    // The map owns the instance by pointer, so the returned reference survives rehashing.
    return *eventBusActions.emplace(eventClass.Type(), eventClass.CreateInstance()).first->second;
}

}  // namespace VelmoraTools
