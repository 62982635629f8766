#pragma once
// Two or three number fields for a Vector2 or a Vector3.
#include <array>
#include <string>

#include "devtools/Agent.h"

namespace Tessiv {

class VectorAgent : public Agent {
public:
    void Load() override;
    // Unless a field is being edited, the fields show the value's components.
    void Tick() override;
    // Field `axis` (0 x, 1 y, 2 z) now reads `typed`: the vector is rebuilt from the fields
    // (a field that does not parse keeps its component) and edited in.
    void EditComponent(size_t axis, const std::string& typed);

    std::array<std::string, 3> inputs;  // x, y, z
    int count = 3;
    bool editing = false;

private:
    FieldValue m_shown;
};

}  // namespace Tessiv
