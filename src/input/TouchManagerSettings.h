#pragma once
// Authored tuning of the touch layer, loaded from a JSON data asset. The manager
// keeps its own copy, so switching move types at run time never edits the asset.
#include <string>

#include "engine/Json.h"

namespace VelmoraTools::TouchInput {

struct TouchManagerSettings {
    // x, y is the lower-left corner; all four in screen fractions (or pixels once scaled).
    struct Rect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 1.0f;
        float height = 1.0f;
    };

    bool useRectZone = true;
    bool touchZoneInverse = false;
    Rect touchRectArea{};
    int MaxSimultaneousTouch = 1;
    bool overrideDoubleTouchMode = true;
    bool useTwoFingerTouch = false;
    bool useMoveType = false;
    float moveTypeSensitivity = 0.5f;
    bool useDragRestriction = false;
    float dragTreshold = 0.1f;
    float TapTreshold = 0.1f;
    float swipeMaxDuration = 1.0f;
    float swipeMinLength = 500.0f;

    // The asset shipped with the game (content/data/TouchManagerSettings.json).
    static std::string ShippedAssetPath();
    // Reads an asset; a missing or malformed file is logged and leaves `out` unchanged.
    static bool Load(const std::string& path, TouchManagerSettings& out);
};

ENGINE_JSON_RECORD(TouchManagerSettings::Rect, x, y, width, height)
ENGINE_JSON_RECORD(TouchManagerSettings, useRectZone, touchZoneInverse, touchRectArea, MaxSimultaneousTouch,
                   overrideDoubleTouchMode, useTwoFingerTouch, useMoveType, moveTypeSensitivity,
                   useDragRestriction, dragTreshold, TapTreshold, swipeMaxDuration, swipeMinLength)

}  // namespace VelmoraTools::TouchInput
