/*
 * Computes how many screen pixels one canvas unit covers by blending the width and height ratios
 * to a reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/Log.h"

namespace engine {

void CanvasScaler::SetReferenceResolution(const Vector2& resolution) {
    if (!(resolution.x > 0.0f) || !(resolution.y > 0.0f)) {
        Log::Error("CanvasScaler reference resolution {0}x{1} ignored: both sides must be positive",
                   resolution.x, resolution.y);
        return;
    }
    m_referenceResolution = resolution;
}

float CanvasScaler::ScaleFactorFor(const Vector2& screenSize) const {
    return ComputeScaleFactor(screenSize, m_referenceResolution, m_match);
}

float CanvasScaler::ComputeScaleFactor(const Vector2& screenSize, const Vector2& reference, float match) {
    // Written as negated comparisons so that NaN is caught too; the logarithms below need positive
    // ratios.
    if (!(screenSize.x > 0.0f) || !(screenSize.y > 0.0f) || !(reference.x > 0.0f) || !(reference.y > 0.0f)) {
        return 1.0f;
    }
    // Blending logarithms makes doubling and halving cancel: ratios 2 and 0.5 at match 0.5 give 1,
    // where a plain average would give 1.25.
    const float logWidth = std::log2(screenSize.x / reference.x);
    const float logHeight = std::log2(screenSize.y / reference.y);
    return std::exp2(LerpUnclamped(logWidth, logHeight, Clamp01(match)));
}

}  // namespace engine
