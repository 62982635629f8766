/*
 * Turns one marked method into a runnable entry: Setup copies the mark and builds an argument list
 * with editors for it, and Execute passes that list to the method.
 */
#include "devtools/MethodAgent.h"

#include "devtools/AgentFactory.h"
#include "devtools/TessivMarkup.h"
#include "engine/Log.h"

namespace Tessiv {

void MethodAgent::Setup(engine::Component* component, const MethodReference& reference, float headerSize,
                        float paragraphSize) {
    m_reference = reference;
    target = component;
    linked = false;
    field = reference.name;
    noon = reference.name;
    description = reference.command.description;
    label = MethodLabel(headerSize, paragraphSize, reference.name, description);
    parametorObjects.clear();
    parameterAgents.clear();
    for (size_t i = 0; i < reference.parameters.size(); ++i) {
        const Parameter& parameter = reference.parameters[i];
        // An argument is stored even when its kind has no editor, so positions here match the
        // method's parameters.
        parametorObjects.push_back(parameter.start);
        std::unique_ptr<Agent> editor = MakeParameterAgent(parameter.start);
        if (!editor) continue;
        editor->manager = manager;
        editor->Link(component, parameter.name, parameter.start);
        // Captures the parameter's index because parameterAgents can be shorter: if the second of
        // three parameters has no editor, the third's editor is parameterAgents[1] but must write
        // parametorObjects[2]. Capturing `this` ties the editor to this object's address.
        editor->onEdit.Add([this, i](const FieldValue& edited) { parametorObjects[i] = edited; });
        parameterAgents.push_back(std::move(editor));
    }
}

bool MethodAgent::Execute() {
    engine::Component* component = target.Get();
    if (component == nullptr) {
        engine::Log::Warning("Tessiv: {0} was not run, its component no longer exists", m_reference.name);
        return false;
    }
    if (m_reference.invoke) m_reference.invoke(*component, parametorObjects);
    return true;
}

}  // namespace Tessiv
