#pragma once
// How a save configuration reads its folder.
#include <cstdint>

namespace VelmoraTools {

enum class DirectoryMode : int32_t {
    RelativeToPersistentDataPath = 0,  // the folder is below the persistent data folder
    FullPath = 1,                      // the folder is used unchanged
};

}  // namespace VelmoraTools
