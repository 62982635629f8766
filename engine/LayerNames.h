#pragma once
// Names of the 32 object layers, so authored content and helpers can speak of
// layers by name. Unnamed layers have an empty name.
#include <string>

namespace engine {

class LayerNames {
public:
    static constexpr int LAYER_COUNT = 32;

    // The layer of that name, or -1 when no layer has it.
    static int NameToLayer(const std::string& name);
    static const std::string& LayerToName(int layer);
    // Logged and ignored for a layer outside 0..31.
    static void SetLayerName(int layer, std::string name);
    // Back to the built-in names: "Default" (0) and "UI" (5).
    static void Reset();
};

}  // namespace engine
