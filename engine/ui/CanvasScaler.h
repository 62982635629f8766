#pragma once
// Scales an overlay canvas with the screen: a log-space blend between matching the
// reference width (match 0) and the reference height (match 1), so a panel authored for
// the reference phone keeps its proportions on wider or taller screens.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class CanvasScaler : public Component {
public:
    static constexpr float REFERENCE_WIDTH = 946.0f;
    static constexpr float REFERENCE_HEIGHT = 2048.0f;
    static constexpr float DEFAULT_MATCH = 0.75f;

    const Vector2& ReferenceResolution() const { return m_referenceResolution; }
    // Both sides must be positive; anything else is logged and ignored.
    void SetReferenceResolution(const Vector2& resolution);
    float MatchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float match) { m_match = Clamp01(match); }

    // Canvas units to screen pixels for a screen of this size.
    float ScaleFactorFor(const Vector2& screenSize) const;
    // 2^lerp(log2(w / refW), log2(h / refH), match); 1 when a size is not positive.
    static float ComputeScaleFactor(const Vector2& screenSize, const Vector2& reference, float match);

private:
    Vector2 m_referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
    float m_match = DEFAULT_MATCH;
};

}  // namespace engine
