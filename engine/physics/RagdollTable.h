#pragma once
// A ragdoll table as authored content: {"bones": [row, ...]}, rows as described in
// RagdollBoneSpec.h, parents before children by convention (the builder does not
// need it). Load with LoadJsonFile (engine/Json.h); a bad file logs one line naming
// the file and the member, and loads nothing.
#include <vector>

#include "engine/Json.h"
#include "engine/physics/RagdollBoneSpec.h"

namespace engine {

struct RagdollTable {
    std::vector<RagdollBoneSpec> bones;
};

void to_json(OrderedJson& json, const RagdollTable& table);
void from_json(const OrderedJson& json, RagdollTable& table);

}  // namespace engine
