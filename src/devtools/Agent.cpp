/*
 * Ties an editor to a component's field through its accessors, or to a method parameter it stores
 * itself. Bind and Link both finish with Load, so overrides find the binding complete.
 */
#include "devtools/Agent.h"

namespace Tessiv {

void Agent::Bind(engine::Component* component, const FieldReference& reference) {
    target = component;
    linked = false;
    field = reference.name;
    noon = reference.name;
    m_access = reference.access;
    value = component != nullptr && m_access.read ? m_access.read(*component) : FieldValue{};
    Load();
}

void Agent::Link(engine::Component* component, const std::string& parameterName, const FieldValue& start) {
    target = component;
    linked = true;
    field = parameterName;
    noon = parameterName;
    m_access = {};
    value = start;
    Load();
}

void Agent::Write(const FieldValue& v) {
    engine::Component* component = target.Get();
    if (linked || component == nullptr || !m_access.write) return;
    m_access.write(*component, v);
}

void Agent::Edit(const FieldValue& v) {
    // Stored before the callbacks run, so a linked editor's Value already returns the new value to
    // them.
    value = v;
    Write(v);
    onEdit.Invoke(v);
}

FieldValue Agent::Value() const {
    const engine::Component* component = target.Get();
    if (!linked && component != nullptr && m_access.read) return m_access.read(*component);
    return value;
}

}  // namespace Tessiv
