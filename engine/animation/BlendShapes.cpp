/*
 * Keeps a list of named shape weights that can be reached by name or by index. Nothing here
 * removes or reorders shapes, so an index from AddShape or IndexOf can be kept and used with the
 * At methods, which avoids the search by name. Weights are limited on every way in, so readers get
 * finite values.
 */
#include "engine/animation/BlendShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace engine {

namespace {
float ClampWeight(float weight) {
    // The finite test comes first because std::clamp would return NaN unchanged; NaN and
    // infinities become 0, not the nearest limit.
    return std::isfinite(weight) ? std::clamp(weight, BlendShapes::MIN_WEIGHT, BlendShapes::MAX_WEIGHT)
                                 : 0.0f;
}
}  // namespace

// Adding a name that exists returns its index and leaves its weight as it is; the weight passed in
// is ignored.
int BlendShapes::AddShape(std::string name, float weight) {
    if (const int existing = IndexOf(name); existing >= 0) return existing;
    m_shapes.push_back({std::move(name), ClampWeight(weight)});
    return static_cast<int>(m_shapes.size()) - 1;
}

int BlendShapes::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < m_shapes.size(); ++i) {
        if (m_shapes[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string& BlendShapes::NameAt(size_t index) const {
    // Static, so the reference returned for a bad index stays valid after the call.
    static const std::string none;
    return index < m_shapes.size() ? m_shapes[index].name : none;
}

void BlendShapes::WarnOnce(std::string_view name, const char* operation) const {
    // insert reports whether the name is new. SetWeight and Weight share the set, so a name missed
    // by one is not logged again by the other.
    if (m_warnedNames.insert(std::string(name)).second) {
        Log::Warning("BlendShapes on '{0}': {1}: shape '{2}' does not exist", Owner().Name(), operation,
                     name);
    }
}

void BlendShapes::SetWeight(std::string_view name, float weight) {
    const int index = IndexOf(name);
    if (index < 0) {
        WarnOnce(name, "SetWeight");
        return;
    }
    m_shapes[static_cast<size_t>(index)].weight = ClampWeight(weight);
}

float BlendShapes::Weight(std::string_view name) const {
    const int index = IndexOf(name);
    if (index < 0) {
        WarnOnce(name, "Weight");
        return 0.0f;
    }
    return m_shapes[static_cast<size_t>(index)].weight;
}

void BlendShapes::SetWeightAt(size_t index, float weight) {
    // Logged on each call, unlike an unknown name, while WeightAt answers a bad index with 0 and
    // no message.
    if (index >= m_shapes.size()) {
        Log::Warning("BlendShapes on '{0}': shape index {1} is out of range ({2} shapes)", Owner().Name(),
                     index, m_shapes.size());
        return;
    }
    m_shapes[index].weight = ClampWeight(weight);
}

float BlendShapes::WeightAt(size_t index) const {
    return index < m_shapes.size() ? m_shapes[index].weight : 0.0f;
}

}  // namespace engine
