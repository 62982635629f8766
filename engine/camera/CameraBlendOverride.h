#pragma once
// A blend for one pair of virtual cameras, named by their objects' names; ANY stands
// for every camera on that side.
#include <string>
#include <string_view>

#include "engine/camera/CameraBlendDefinition.h"

namespace engine {

struct CameraBlendOverride {
    static constexpr std::string_view ANY = "*";

    std::string from{ANY};
    std::string to{ANY};
    CameraBlendDefinition blend;
};

}  // namespace engine
