#pragma once
// Component swaps and conversions between 2D and 3D vectors.
#include "engine/Math.h"

namespace VelmoraTools {

class VectorX {
public:
    using Vector2 = engine::Vector2;
    using Vector3 = engine::Vector3;

    static Vector3 WithX(Vector3 v, float x) {
        v.x = x;
        return v;
    }
    static Vector3 WithY(Vector3 v, float y) {
        v.y = y;
        return v;
    }
    static Vector3 WithZ(Vector3 v, float z) {
        v.z = z;
        return v;
    }
    static Vector2 WithX(Vector2 v, float x) {
        v.x = x;
        return v;
    }
    static Vector2 WithY(Vector2 v, float y) {
        v.y = y;
        return v;
    }

    static Vector2 ToVector2XY(const Vector3& v) { return {v.x, v.y}; }
    static Vector2 ToVector2XZ(const Vector3& v) { return {v.x, v.z}; }
    static Vector2 ToVector2YZ(const Vector3& v) { return {v.y, v.z}; }

    // The first-named axis takes v.x, the second v.y, the third is 0.
    static Vector3 ToVector3XY(const Vector2& v) { return {v.x, v.y, 0.0f}; }
    static Vector3 ToVector3YX(const Vector2& v) { return {v.y, v.x, 0.0f}; }
    static Vector3 ToVector3XZ(const Vector2& v) { return {v.x, 0.0f, v.y}; }
    static Vector3 ToVector3ZX(const Vector2& v) { return {v.y, 0.0f, v.x}; }
    static Vector3 ToVector3YZ(const Vector2& v) { return {0.0f, v.x, v.y}; }
    static Vector3 ToVector3ZY(const Vector2& v) { return {0.0f, v.y, v.x}; }

    // interval.x + (interval.y - interval.x) * clamp(value, 0, 1).
    static float Lerp(const Vector2& interval, float value);
    // Uniform in [range.x, range.y] from the shared generator.
    static float RandomRange(const Vector2& range);
};

}  // namespace VelmoraTools
