// A datastore file: the StoreSave list, then each element reading its own JSON text
// from it and writing it back, as a store's start-up and save do.
#include <memory>
#include <optional>

#include "FuzzSupport.h"
#include "foundation/ElementSaveable.h"
#include "foundation/SerializationManager.h"
#include "foundation/StoreSave.h"

namespace {

class SampleElement : public VelmoraTools::ElementSaveable<fuzz::SampleElementSave> {
public:
    std::optional<fuzz::SampleElementSave> state;

    void FromElementSave(std::optional<fuzz::SampleElementSave> save) override { state = std::move(save); }
    fuzz::SampleElementSave ToElementSave() override { return state.value_or(fuzz::SampleElementSave{}); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using VelmoraTools::SerializationManager;
    using VelmoraTools::StoreSave;
    fuzz::QuietLog();
    auto store = std::make_shared<StoreSave>();
    if (!SerializationManager::ReadJsonText(fuzz::AsText(data, size), *store, "fuzz.save")) return 0;

    // The first entries' GUIDs, one missing GUID and an empty one.
    std::vector<std::string> guids = {"not-in-the-file", ""};
    for (size_t i = 0; i < store->datas.size() && i < 8; ++i) guids.push_back(store->datas[i].guid);
    for (const std::string& guid : guids) {
        SampleElement element;
        element.guid = guid;
        element.storeSave = store;
        element.Initialize();
        fuzz::Require(element.IsInitialized(), "an element is initialised even from a bad entry");
        element.Save();
    }

    const std::string written = engine::ToJsonText(*store, true);
    StoreSave reread;
    fuzz::Require(SerializationManager::ReadJsonText(written, reread, "rewritten.save"),
                  "a saved datastore must read back");
    fuzz::Require(reread.datas.size() == store->datas.size(), "a datastore keeps every entry");
    return 0;
}
