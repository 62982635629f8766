#pragma once
// Fresh GUID texts (random, version 4, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx") for new
// elements and stores.
#include <string>

namespace VelmoraTools {

class GuidText {
public:
    static std::string New();
};

}  // namespace VelmoraTools
