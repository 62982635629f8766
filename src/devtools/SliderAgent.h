#pragma once
// A slider over a marked range, for an int or a float.
#include <string>

#include "devtools/Agent.h"
#include "devtools/Command.h"

namespace Tessiv {

class SliderAgent : public Agent {
public:
    void Load() override;
    // Unless the finger is on it, the handle follows the value; the text shows the value.
    void Tick() override;
    // The handle moved to `position` (0..1): the value becomes that point of the range.
    void MoveSlider(float position);

    FloatRange range;
    float slider = 0.0f;  // handle position, 0..1
    bool pointed = false;
    std::string currentText;
    std::string minText;
    std::string maxText;

private:
    FieldValue m_shown;
};

}  // namespace Tessiv
