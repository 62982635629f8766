// Binary save files (our envelope around CBOR). A loaded save must also write as JSON
// text, which is where a bad string used to abort the game.
#include "FuzzSupport.h"
#include "foundation/ScriptableSaveData.h"
#include "foundation/SerializationManager.h"

namespace {

template <class T>
void LoadAndRewrite(const std::string& bytes) {
    using VelmoraTools::SerializationManager;
    T loaded;
    if (!SerializationManager::ReadBinary(bytes, loaded, "fuzz.bin")) return;
    const std::string written = SerializationManager::EncodeBinary(engine::OrderedJson(loaded));
    T reread;
    fuzz::Require(SerializationManager::ReadBinary(written, reread, "rewritten.bin"),
                  "a loaded binary save must read back after writing");
    const std::string text = engine::ToJsonText(reread, true);
    T fromText;
    fuzz::Require(SerializationManager::ReadJsonText(text, fromText, "rewritten.save"),
                  "a loaded binary save must also save as JSON text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string bytes = fuzz::AsText(data, size);
    LoadAndRewrite<fuzz::SampleSave>(bytes);
    LoadAndRewrite<VelmoraTools::ScriptableSaveData>(bytes);
    return 0;
}
