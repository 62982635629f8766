#pragma once
// An on/off switch for a bool.
#include "devtools/Agent.h"

namespace Tessiv {

class ToggleAgent : public Agent {
public:
    void Load() override { Tick(); }
    void Tick() override;
    void Switch(bool state);

    bool on = false;
};

}  // namespace Tessiv
