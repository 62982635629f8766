/*
 * Draws random numbers, weighted choices, vectors, rays and rotations. The functions keep no state
 * of their own and take their draws from the one shared generator, so the number and order of
 * draws in one call affect what later calls get.
 */
#include "foundation/RandomX.h"

#include <cmath>

#include "engine/Random.h"

namespace VelmoraTools {

using engine::Random;
using engine::Vector2;
using engine::Vector3;

// Without duplicates, values are drawn from a shrinking list of min up to but not including max.
// When that list runs out the remaining entries stay 0: min 3, max 6 and count 5 give 3, 4 and 5
// in some order, then 0, 0.
std::vector<int> RandomX::GetRandomNumbers(int min, int max, int count, bool noDuplicate) {
    std::vector<int> numbers(count > 0 ? static_cast<size_t>(count) : 0, 0);
    Random& random = Random::Shared();
    if (!noDuplicate) {
        for (int& number : numbers) number = random.Range(min, max);
        return numbers;
    }
    std::vector<int> pool;
    for (int value = min; value < max; ++value) pool.push_back(value);
    for (int& number : numbers) {
        if (pool.empty()) break;
        const size_t index = static_cast<size_t>(random.Range(0, static_cast<int>(pool.size())));
        number = pool[index];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return numbers;
}

// Picks the first index whose running sum reaches the draw. Weights 1, 0, 3 give sums 1, 1, 4, so
// a draw of 2.5 picks index 2 and a draw of 1 picks index 0.
int RandomX::PickRandomFromWeightedProbabilityArray(const std::vector<float>& prob) {
    if (prob.empty()) throw std::out_of_range("PickRandomFromWeightedProbabilityArray: no weights");
    std::vector<float> sums(prob.size());
    float running = 0.0f;
    for (size_t i = 0; i < prob.size(); ++i) {
        running += prob[i];
        sums[i] = running;
    }
    const float r = Random::Shared().Range(0.0f, sums.back());
    // A zero weight is never chosen, not even when the draw lands exactly on its sum.
    for (size_t i = 0; i < sums.size(); ++i) {
        if (r <= sums[i] && prob[i] > 0.0f) return static_cast<int>(i);
    }
    // Reached when no weight qualifies, for instance when all are zero; the last index is
    // returned.
    return static_cast<int>(prob.size()) - 1;
}

Vector2 RandomX::RandomVector2(const Vector2& min, const Vector2& max) {
    Random& random = Random::Shared();
    const float x = random.Range(-min.x, max.x);
    const float y = random.Range(-min.y, max.y);
    return {x, y};
}

Vector3 RandomX::RandomVector3(const Vector3& min, const Vector3& max) {
    Random& random = Random::Shared();
    const float x = random.Range(-min.x, max.x);
    const float y = random.Range(-min.y, max.y);
    const float z = random.Range(-min.z, max.z);
    return {x, y, z};
}

Vector3 RandomX::RandomVector3(float min, float max) {
    return RandomVector3(Vector3(min), Vector3(max));
}

Vector3 RandomX::RandomVector3(const Vector3& dir, float angleRange, bool allowInferiorValues) {
    Random& random = Random::Shared();
    const float angle = allowInferiorValues ? random.Range(0.0f, angleRange) : angleRange;
    const int spin = random.Range(0, 360);
    // The cross product is perpendicular to dir, and turning it about dir by whole degrees picks
    // the side to lean towards. A fixed angle of 30 adds half of this vector.
    const Vector3 side =
        engine::AngleAxis(static_cast<float>(spin), dir) * glm::cross(dir, Vector3(1.1f, 1.12f, 1.8f));
    return dir + side * std::sin(angle * engine::DEG2RAD);
}

engine::Ray RandomX::RandomRay(const Vector3& origin, const Vector3& direction, const Vector2& angleRange,
                               float length) {
    Random& random = Random::Shared();
    const float a = random.Range(angleRange.x, angleRange.y);
    const float b = random.Range(angleRange.x, angleRange.y);
    const Vector3 u = glm::cross(direction, Vector3(1.0f, 2.0f, 3.0f));
    // Perpendicular to both direction and u, so the two angles tilt the ray independently.
    const Vector3 v = glm::cross(direction, u);
    const Vector3 along =
        (direction + u * std::sin(a * engine::DEG2RAD) + v * std::sin(b * engine::DEG2RAD)) * length;
    return engine::Ray(origin, along);  // rays keep a unit direction
}

engine::Quaternion RandomX::RandomQuaternion() {
    Random& random = Random::Shared();
    const float x = random.Range(-1.0f, 1.0f);
    const float y = random.Range(-1.0f, 1.0f);
    const float z = random.Range(-1.0f, 1.0f);
    return engine::Euler(180.0f * x, 180.0f * y, 180.0f * z);
}

}  // namespace VelmoraTools
