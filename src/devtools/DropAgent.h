#pragma once
// A drop-down over the named values of an enumeration.
#include <string>
#include <vector>

#include "devtools/Agent.h"

namespace Tessiv {

class DropAgent : public Agent {
public:
    static constexpr float ROW_HEIGHT = 100.0f;

    void Load() override;
    void Tick() override;
    // The option at `index` was picked.
    void Choose(size_t index);
    float ContentHeight() const { return ROW_HEIGHT * static_cast<float>(values.size()); }

    const EnumInfo* type = nullptr;
    std::vector<std::string> values;  // the options' names
    int selectedIndex = -1;
};

}  // namespace Tessiv
