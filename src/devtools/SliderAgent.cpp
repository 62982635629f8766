/*
 * Maps a number to a handle position from 0 to 1 and back, over the marked range.
 */
#include "devtools/SliderAgent.h"

#include <algorithm>

#include "devtools/NumberValue.h"

namespace Tessiv {

void SliderAgent::Load() {
    minText = FormatNumber(range.min);
    maxText = FormatNumber(range.max);
    m_shown = std::monostate{};
    Tick();
}

void SliderAgent::Tick() {
    const FieldValue current = Value();
    const std::optional<float> number = AsNumber(current);
    if (!pointed && number) {
        const float span = range.max - range.min;
        // In a range of 0 to 20, a value of 5 gives 0.25 and 30 is held at 1. A range of zero
        // width would divide by zero, so its handle rests at 0.
        slider = span != 0.0f ? std::clamp((*number - range.min) / span, 0.0f, 1.0f) : 0.0f;
    }
    if (current != m_shown) {
        currentText = ToText(current);
        m_shown = current;
    }
}

void SliderAgent::MoveSlider(float position) {
    slider = std::clamp(position, 0.0f, 1.0f);
    Edit(range.min + (range.max - range.min) * slider);
}

}  // namespace Tessiv
