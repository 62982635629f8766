/*
 * Picks an editor from the type a value holds and the hints in its mark, then builds it.
 * MakeFieldAgent reads the field once to learn its type, sets the hints on the editor and binds
 * it. MakeParameterAgent has no mark to go by, so it never gives a slider or a counter, and its
 * result still needs Link.
 */
#include "devtools/AgentFactory.h"

#include "devtools/CounterAgent.h"
#include "devtools/DropAgent.h"
#include "devtools/InputFieldAgent.h"
#include "devtools/SliderAgent.h"
#include "devtools/ToggleAgent.h"
#include "devtools/VectorAgent.h"

namespace Tessiv {

// Only the hints of the value's own type count: an int field marked with a float step of 0.5 still
// gets a text editor. Where both are set, the range wins over the step. A range of 0 to 10 counts
// as set, 0 to 0 does not.
EditorKind ChooseEditor(const FieldValue& value, const Command& command) {
    if (std::holds_alternative<float>(value)) {
        if (IsSet(command.rangeFloat)) return EditorKind::Slider;
        if (command.stepFloat != 0.0f) return EditorKind::Counter;
        return EditorKind::Text;
    }
    if (std::holds_alternative<int32_t>(value)) {
        if (IsSet(command.rangeInt)) return EditorKind::Slider;
        if (command.stepInt != 0) return EditorKind::Counter;
        return EditorKind::Text;
    }
    if (std::holds_alternative<std::string>(value)) return EditorKind::Text;
    if (std::holds_alternative<bool>(value)) return EditorKind::Toggle;
    if (std::holds_alternative<EnumValue>(value)) return EditorKind::Drop;
    if (std::holds_alternative<engine::Vector2>(value) || std::holds_alternative<engine::Vector3>(value))
        return EditorKind::Vector;
    // Reached by an empty value or an unsupported type; MakeFieldAgent turns this into null.
    return EditorKind::None;
}

std::unique_ptr<Agent> MakeFieldAgent(engine::Component* component, const FieldReference& reference) {
    if (component == nullptr || !reference.access.read) return nullptr;
    const FieldValue current = reference.access.read(*component);
    const Command& command = reference.command;
    std::unique_ptr<Agent> agent;
    switch (ChooseEditor(current, command)) {
        case EditorKind::Slider: {
            auto slider = std::make_unique<SliderAgent>();
            // The slider holds a float range for both number types, so int limits are converted.
            slider->range = std::holds_alternative<float>(current)
                                ? command.rangeFloat
                                : FloatRange{static_cast<float>(command.rangeInt.min),
                                             static_cast<float>(command.rangeInt.max)};
            agent = std::move(slider);
            break;
        }
        case EditorKind::Counter: {
            auto counter = std::make_unique<CounterAgent>();
            counter->step = std::holds_alternative<float>(current) ? command.stepFloat
                                                                   : static_cast<float>(command.stepInt);
            agent = std::move(counter);
            break;
        }
        case EditorKind::Text:
            agent = std::make_unique<InputFieldAgent>();
            break;
        case EditorKind::Toggle:
            agent = std::make_unique<ToggleAgent>();
            break;
        case EditorKind::Drop:
            agent = std::make_unique<DropAgent>();
            break;
        case EditorKind::Vector:
            agent = std::make_unique<VectorAgent>();
            break;
        case EditorKind::None:
            return nullptr;
    }
    // Bound last because Bind calls Load, and the counter's Load writes its button labels from the
    // step set above.
    agent->Bind(component, reference);
    return agent;
}

std::unique_ptr<Agent> MakeParameterAgent(const FieldValue& start) {
    if (std::holds_alternative<bool>(start)) return std::make_unique<ToggleAgent>();
    // Numbers and strings share the text editor.
    if (std::holds_alternative<float>(start) || std::holds_alternative<int32_t>(start) ||
        std::holds_alternative<std::string>(start))
        return std::make_unique<InputFieldAgent>();
    if (std::holds_alternative<EnumValue>(start)) return std::make_unique<DropAgent>();
    if (std::holds_alternative<engine::Vector2>(start) || std::holds_alternative<engine::Vector3>(start))
        return std::make_unique<VectorAgent>();
    return nullptr;
}

}  // namespace Tessiv
