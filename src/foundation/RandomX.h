#pragma once
// Random numbers, vectors, rays and rotations from the shared generator
// (integer ranges exclude the maximum, float ranges include it).
#include <stdexcept>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Ray.h"

namespace VelmoraTools {

class RandomX {
public:
    template <class T>
    struct WeightedValue {
        T Value{};
        float weight = 0.0f;

        static std::vector<float> GetWeights(const std::vector<WeightedValue>& values) {
            std::vector<float> weights;
            weights.reserve(values.size());
            for (const WeightedValue& each : values) weights.push_back(each.weight);
            return weights;
        }
    };

    // `count` integers in [min, max); without duplicates each number is used once and
    // entries past the available numbers stay 0.
    static std::vector<int> GetRandomNumbers(int min, int max, int count, bool noDuplicate = true);

    // An index chosen with probability proportional to its weight (weights need not sum
    // to 1). An empty list throws std::out_of_range.
    static int PickRandomFromWeightedProbabilityArray(const std::vector<float>& prob);
    template <class T>
    static const T& PickRandomFromWeightedProbabilityArray(const std::vector<WeightedValue<T>>& values) {
        return values[static_cast<size_t>(
                          PickRandomFromWeightedProbabilityArray(WeightedValue<T>::GetWeights(values)))]
            .Value;
    }

    // Each axis uniform in [-min, max]: `min` is the extent below zero, as a positive number.
    static engine::Vector2 RandomVector2(const engine::Vector2& min, const engine::Vector2& max);
    static engine::Vector3 RandomVector3(const engine::Vector3& min, const engine::Vector3& max);
    static engine::Vector3 RandomVector3(float min, float max);
    // `dir` tilted by `angleRange` degrees (or up to it) towards a random side; not normalised.
    static engine::Vector3 RandomVector3(const engine::Vector3& dir, float angleRange,
                                         bool allowInferiorValues);
    static engine::Ray RandomRay(const engine::Vector3& origin, const engine::Vector3& direction,
                                 const engine::Vector2& angleRange, float length = 1.0f);
    static engine::Quaternion RandomQuaternion();
};

}  // namespace VelmoraTools
