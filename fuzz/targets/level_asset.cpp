// Level data assets: sequences (with their record tables and inline records) and
// single records, then every level index a game would ask a sequence for.
#include "FuzzSupport.h"
#include "levels/LevelAssetLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using VelmoraTools::LevelAssetLoader;
    fuzz::QuietLog();
    const std::string text = fuzz::AsText(data, size);
    LevelAssetLoader::LoadRecordText(text, "fuzz.json");
    std::shared_ptr<VelmoraTools::LevelSequence> sequence =
        LevelAssetLoader::LoadSequenceText(text, "fuzz.json");
    if (!sequence) return 0;
    for (int32_t index : {0, 1, 2, 7, 100, -1, 2147483647, -2147483647 - 1}) sequence->GetLevel(index);
    return 0;
}
