/*
 * Steps a number through the inherited Edit and reformats its text only when the value has
 * changed.
 */
#include "devtools/CounterAgent.h"

#include <cmath>

#include "devtools/NumberValue.h"

namespace Tessiv {

void CounterAgent::Load() {
    backwardText = "-" + FormatNumber(step);
    forwardText = "+" + FormatNumber(step);
    // Emptied so that Tick rebuilds the text even if the value equals the one shown before.
    m_shown = std::monostate{};
    Tick();
}

void CounterAgent::Tick() {
    const FieldValue current = Value();
    if (current == m_shown) return;
    currentText = ToText(current);
    m_shown = current;
}

void CounterAgent::Press(float direction) {
    const FieldValue current = Value();
    const std::optional<float> number = AsNumber(current);
    if (!number) return;
    const float moved = *number + direction * step;
    if (std::holds_alternative<int32_t>(current)) {
        // Rounded rather than truncated, so 2.9999 becomes 3.
        Edit(static_cast<int32_t>(std::lround(moved)));
    } else {
        Edit(moved);
    }
}

}  // namespace Tessiv
