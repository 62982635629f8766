// Menu transition assets; a loaded transition must write back to text that loads.
#include "FuzzSupport.h"
#include "menus/TransitionAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using VelmoraTools::Menus::TransitionAsset;
    fuzz::QuietLog();
    const auto transition = TransitionAsset::LoadText(fuzz::AsText(data, size), "fuzz.json");
    if (!transition) return 0;
    const std::string written = TransitionAsset::ToJsonText(*transition);
    fuzz::Require(TransitionAsset::LoadText(written, "rewritten.json") != nullptr,
                  "a loaded transition must read back after writing");
    return 0;
}
