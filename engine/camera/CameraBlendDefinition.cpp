#include "engine/camera/CameraBlendDefinition.h"

#include "engine/Math.h"

namespace engine {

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

}  // namespace engine
