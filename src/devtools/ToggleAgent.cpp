/*
 * Keeps a switch in step with a bool; other value types leave it unchanged.
 */
#include "devtools/ToggleAgent.h"

namespace Tessiv {

void ToggleAgent::Tick() {
    const FieldValue current = Value();
    if (const bool* state = std::get_if<bool>(&current)) on = *state;
}

void ToggleAgent::Switch(bool state) {
    on = state;
    Edit(state);
}

}  // namespace Tessiv
