// JSON save files as SaveData loads them: a game's own save and the ready-made score
// save. Whatever loads must write back to text that loads to the same text.
#include "FuzzSupport.h"
#include "foundation/ScriptableSaveData.h"
#include "foundation/SerializationManager.h"

namespace {

template <class T>
void LoadAndRewrite(const std::string& text) {
    using VelmoraTools::SerializationManager;
    T loaded;
    if (!SerializationManager::ReadJsonText(text, loaded, "fuzz.save")) return;
    const std::string written = engine::ToJsonText(loaded, true);
    T reread;
    fuzz::Require(SerializationManager::ReadJsonText(written, reread, "rewritten.save"),
                  "a loaded save must read back after writing");
    fuzz::Require(engine::ToJsonText(reread, true) == written, "a rewritten save must be stable");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string text = fuzz::AsText(data, size);
    LoadAndRewrite<fuzz::SampleSave>(text);
    LoadAndRewrite<VelmoraTools::ScriptableSaveData>(text);
    return 0;
}
