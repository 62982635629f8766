/*
 * Keeps one process-wide table of layer names, built on first use and read or changed in place by
 * the static methods. No lock guards it, so changes must not overlap other calls.
 */
#include "engine/LayerNames.h"

#include <array>

#include "engine/Log.h"

namespace engine {

namespace {
std::array<std::string, LayerNames::LAYER_COUNT>& Names() {
    static std::array<std::string, LayerNames::LAYER_COUNT> names = [] {
        std::array<std::string, LayerNames::LAYER_COUNT> builtIn;
        builtIn[0] = "Default";
        builtIn[5] = "UI";
        return builtIn;
    }();
    return names;
}
}  // namespace

int LayerNames::NameToLayer(const std::string& name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        if (Names()[layer] == name) return layer;
    }
    return -1;
}

const std::string& LayerNames::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= LAYER_COUNT) return none;
    // This refers into the table, so a later SetLayerName or Reset changes the text the caller
    // sees.
    return Names()[layer];
}

void LayerNames::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LAYER_COUNT) {
        Log::Error("SetLayerName: layer {0} is outside 0..31; ignored", layer);
        return;
    }
    Names()[layer] = std::move(name);
}

void LayerNames::Reset() {
    for (auto& name : Names()) name.clear();
    Names()[0] = "Default";
    Names()[5] = "UI";
}

}  // namespace engine
