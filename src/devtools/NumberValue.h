#pragma once
// Numbers out of editor values, for the editors that treat ints and floats alike.
#include <optional>

#include "devtools/FieldValue.h"

namespace Tessiv {

inline std::optional<float> AsNumber(const FieldValue& value) {
    if (const float* number = std::get_if<float>(&value)) return *number;
    if (const int32_t* number = std::get_if<int32_t>(&value)) return static_cast<float>(*number);
    return std::nullopt;
}

}  // namespace Tessiv
