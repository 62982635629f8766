/*
 * Maps blend styles to their file names and back by searching one shared table, so both directions
 * agree.
 */
#include "engine/camera/CameraBlendStyle.h"

#include <array>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::pair<CameraBlendStyle, std::string_view>, 6> NAMES{{
    {CameraBlendStyle::Cut, "Cut"},
    {CameraBlendStyle::Linear, "Linear"},
    {CameraBlendStyle::EaseInOut, "EaseInOut"},
    {CameraBlendStyle::EaseIn, "EaseIn"},
    {CameraBlendStyle::EaseOut, "EaseOut"},
    {CameraBlendStyle::Custom, "Custom"},
}};

}  // namespace

// A value outside the table gives "Linear".
std::string_view CameraBlendStyleName(CameraBlendStyle style) {
    for (const auto& [value, name] : NAMES) {
        if (value == style) return name;
    }
    return "Linear";
}

// The match is exact and case-sensitive: "EaseIn" is found, "easein" gives nullopt.
std::optional<CameraBlendStyle> ParseCameraBlendStyle(std::string_view name) {
    for (const auto& [value, known] : NAMES) {
        if (known == name) return value;
    }
    return std::nullopt;
}

}  // namespace engine
