#pragma once
// Which editor a marked field or a method parameter gets, and making it.
#include <memory>

#include "devtools/Agent.h"
#include "devtools/Command.h"
#include "devtools/FieldValue.h"

namespace Tessiv {

enum class EditorKind { None, Toggle, Slider, Counter, Text, Drop, Vector };

// Chosen by the field's current value and its mark: ranges give sliders, steps counters.
EditorKind ChooseEditor(const FieldValue& value, const Command& command);
// A field editor bound to `reference` on `component`; null when the value has no editor.
std::unique_ptr<Agent> MakeFieldAgent(engine::Component* component, const FieldReference& reference);
// An unbound editor for a parameter starting at `start` (toggle, text, drop-down or vector);
// null for other kinds.
std::unique_ptr<Agent> MakeParameterAgent(const FieldValue& start);

}  // namespace Tessiv
