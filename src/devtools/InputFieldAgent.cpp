#include "devtools/InputFieldAgent.h"

namespace Tessiv {

void InputFieldAgent::Load() {
    m_shown = std::monostate{};
    Tick();
}

void InputFieldAgent::Tick() {
    if (selected) return;
    const FieldValue current = Value();
    if (current == m_shown) return;
    text = ToText(current);
    m_shown = current;
}

void InputFieldAgent::Submit(const std::string& typed) {
    selected = false;
    const FieldValue current = Value();
    if (std::holds_alternative<std::string>(current)) {
        Edit(typed);
    } else if (std::holds_alternative<int32_t>(current)) {
        if (const std::optional<int32_t> number = ParseInt(typed)) Edit(*number);
    } else if (std::holds_alternative<float>(current)) {
        if (const std::optional<float> number = ParseFloat(typed)) Edit(*number);
    }
    // Shows the value again, be it the new one or the one the text failed to replace.
    m_shown = std::monostate{};
    Tick();
}

}  // namespace Tessiv
