/*
 * Shows a vector as text boxes and writes edits back as a whole vector. m_shown holds the value
 * last turned into text, so Tick reformats only after a change.
 */
#include "devtools/VectorAgent.h"

namespace Tessiv {

void VectorAgent::Load() {
    const FieldValue current = Value();
    count = std::holds_alternative<engine::Vector2>(current) ? 2 : 3;
    // Forgets the last shown value, so the Tick below fills the boxes even if the vector is
    // unchanged.
    m_shown = std::monostate{};
    Tick();
}

void VectorAgent::Tick() {
    if (editing) return;
    const FieldValue current = Value();
    if (current == m_shown) return;
    m_shown = current;
    if (const engine::Vector2* v = std::get_if<engine::Vector2>(&current)) {
        inputs = {FormatNumber(v->x), FormatNumber(v->y), std::string()};
    } else if (const engine::Vector3* v = std::get_if<engine::Vector3>(&current)) {
        inputs = {FormatNumber(v->x), FormatNumber(v->y), FormatNumber(v->z)};
    }
}

void VectorAgent::EditComponent(size_t axis, const std::string& typed) {
    if (axis >= static_cast<size_t>(count)) return;
    inputs[axis] = typed;
    engine::Vector3 rebuilt{0.0f, 0.0f, 0.0f};
    // Starting from the current value lets unparsable boxes keep their component: with (1, 2, 3)
    // and "abc" typed for y, y stays 2.
    const FieldValue current = Value();
    if (const engine::Vector2* v = std::get_if<engine::Vector2>(&current)) rebuilt = {v->x, v->y, 0.0f};
    if (const engine::Vector3* v = std::get_if<engine::Vector3>(&current)) rebuilt = *v;
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        if (const std::optional<float> number = ParseFloat(inputs[i])) rebuilt[static_cast<int>(i)] = *number;
    }
    if (count == 2) {
        Edit(engine::Vector2{rebuilt.x, rebuilt.y});
    } else {
        Edit(rebuilt);
    }
}

}  // namespace Tessiv
