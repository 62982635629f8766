#pragma once
// Named shape weights (0..100) of the mesh renderer on the same object. Plain data:
// the renderer reads the weights when it deforms the mesh. Shapes are declared by
// content; an undeclared name logs one warning per name and reads 0.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

class BlendShapes : public Component {
public:
    static constexpr float MIN_WEIGHT = 0.0f;
    static constexpr float MAX_WEIGHT = 100.0f;

    // Returns the shape's index (the existing one for a known name).
    int AddShape(std::string name, float weight = 0.0f);
    size_t Count() const { return m_shapes.size(); }
    // -1 for an unknown name.
    int IndexOf(std::string_view name) const;
    const std::string& NameAt(size_t index) const;

    // Weights are kept within 0..100.
    void SetWeight(std::string_view name, float weight);
    float Weight(std::string_view name) const;
    void SetWeightAt(size_t index, float weight);
    float WeightAt(size_t index) const;

private:
    struct Shape {
        std::string name;
        float weight = 0.0f;
    };
    void WarnOnce(std::string_view name, const char* operation) const;

    std::vector<Shape> m_shapes;
    mutable std::set<std::string, std::less<>> m_warnedNames;
};

}  // namespace engine
