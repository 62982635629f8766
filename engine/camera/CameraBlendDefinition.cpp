/*
 * Turns blend progress into a weight and reads and writes the definition as JSON. Weight picks the
 * formula by style; the JSON functions store the style by name and write the curve only for
 * Custom.
 */
#include "engine/camera/CameraBlendDefinition.h"

#include <string>

#include "engine/Math.h"

namespace engine {

// At t = 0.25, EaseInOut gives 0.0625 * 2.5 = 0.15625, EaseIn 0.0625 and EaseOut 0.25 * 1.75 =
// 0.4375. Only the input is clamped, so a custom curve may return weights outside 0..1.
float CameraBlendDefinition::Weight(float progress) const {
    const float t = Clamp01(progress);
    switch (style) {
        case CameraBlendStyle::Cut:
            return 1.0f;
        case CameraBlendStyle::Linear:
            return t;
        case CameraBlendStyle::EaseInOut:
            return t * t * (3.0f - 2.0f * t);
        case CameraBlendStyle::EaseIn:
            return t * t;
        case CameraBlendStyle::EaseOut:
            return t * (2.0f - t);
        case CameraBlendStyle::Custom:
            return curve.Length() == 0 ? t : curve.Evaluate(t);
    }
    return t;
}

void to_json(OrderedJson& json, const CameraBlendDefinition& blend) {
    json = OrderedJson::object();
    json["style"] = std::string(CameraBlendStyleName(blend.style));
    json["duration"] = blend.duration;
    if (blend.style == CameraBlendStyle::Custom) json["curve"] = blend.curve;
}

void from_json(const OrderedJson& json, CameraBlendDefinition& blend) {
    if (!json.is_object()) json_detail::ThrowNotAnObject(json.type_name());
    // An absent style leaves the current one. A value that is not a string is treated like an
    // unknown name, and both throw before blend is changed.
    if (const auto style = json.find("style"); style != json.end()) {
        const std::optional<CameraBlendStyle> parsed =
            style->is_string() ? ParseCameraBlendStyle(style->get_ref<const std::string&>()) : std::nullopt;
        if (!parsed)
            throw JsonMemberError("style", "must be one of Cut, Linear, EaseInOut, EaseIn, EaseOut, Custom");
        blend.style = *parsed;
    }
    json_detail::ReadMember(json, "duration", blend.duration);
    json_detail::ReadMember(json, "curve", blend.curve);
}

}  // namespace engine
