#pragma once
// Minus and plus buttons that move an int or a float by a marked step.
#include <string>

#include "devtools/Agent.h"

namespace Tessiv {

class CounterAgent : public Agent {
public:
    void Load() override;
    void Tick() override;
    void PressBackward() { Press(-1.0f); }
    void PressForward() { Press(1.0f); }

    float step = 0.0f;
    std::string backwardText;  // "-" and the step
    std::string forwardText;   // "+" and the step
    std::string currentText;

private:
    void Press(float direction);

    FieldValue m_shown;
};

}  // namespace Tessiv
