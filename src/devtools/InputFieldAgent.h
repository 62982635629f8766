#pragma once
// A text field for a string, an int or a float.
#include <string>

#include "devtools/Agent.h"

namespace Tessiv {

class InputFieldAgent : public Agent {
public:
    void Load() override;
    // Unless it is being edited, the field shows the value.
    void Tick() override;
    // The text typed in: a string takes it as it is; an int or a float only when it parses.
    void Submit(const std::string& typed);

    std::string text;
    bool selected = false;  // being edited

private:
    FieldValue m_shown;
};

}  // namespace Tessiv
