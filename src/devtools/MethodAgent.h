#pragma once
// A button that calls a marked method, with an editor per parameter holding its argument.
#include <memory>
#include <string>
#include <vector>

#include "devtools/Agent.h"
#include "devtools/Tessiv.h"

namespace Tessiv {

class MethodAgent : public Agent {
public:
    // Arguments start at the declared defaults (else the zero of each kind); each parameter
    // of a kind with an editor gets a linked one whose edits replace its argument.
    void Setup(engine::Component* component, const MethodReference& reference, float headerSize,
               float paragraphSize);
    // Calls the method with the current arguments; skipped (and logged) once the component is gone.
    bool Execute();

    std::vector<FieldValue> parametorObjects;
    std::vector<std::unique_ptr<Agent>> parameterAgents;
    std::string description;
    std::string label;

private:
    MethodReference m_reference;
};

}  // namespace Tessiv
