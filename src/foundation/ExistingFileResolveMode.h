#pragma once
// What a save does when its target file already exists.
#include <cstdint>

namespace VelmoraTools {

enum class ExistingFileResolveMode : int32_t {
    Replace = 0,    // overwrite it
    Increment = 1,  // write next to it as name_0001, name_0002, ...
    Ignore = 2,     // never write (the caller logs the refusal)
};

}  // namespace VelmoraTools
