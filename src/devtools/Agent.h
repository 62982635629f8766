#pragma once
// One editor of the inspector: a marked field of a component, or a parameter of a marked
// method (linked). The behaviour lives here; the panel's drawing only reads the display state
// and calls the editing operations, so everything is testable without a GPU.
#include <string>

#include "devtools/FieldValue.h"
#include "devtools/Tessiv.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace Tessiv {

class MinionCard;

class Agent {
public:
    virtual ~Agent() = default;
    Agent() = default;
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;

    // Binds the editor to a field of `component`.
    void Bind(engine::Component* component, const FieldReference& reference);
    // Makes it serve a method parameter holding `start`.
    void Link(engine::Component* component, const std::string& parameterName, const FieldValue& start);

    virtual void Load() {}
    virtual void Watch() { watched = true; }
    virtual void UnWatch() { watched = false; }
    // Sets the field while the component exists; a linked editor has no field to set.
    virtual void Write(const FieldValue& v);
    // Stores the value, writes it, then tells the onEdit callbacks.
    virtual void Edit(const FieldValue& v);
    // The field's value while the component exists, else the stored one.
    virtual FieldValue Value() const;
    // Refreshes the display from Value(); called every frame the editor is seen.
    virtual void Tick() {}

    MinionCard* manager = nullptr;
    engine::Ref<engine::Component> target;
    bool linked = false;
    std::string field;
    FieldValue value;
    engine::Event<const FieldValue&> onEdit;
    std::string noon;  // the label
    bool watched = false;
    float width = 0.0f;                    // laid-out width in panel units
    engine::Vector2 position{0.0f, 0.0f};  // only meaningful while watched

private:
    FieldAccess m_access;
};

}  // namespace Tessiv
