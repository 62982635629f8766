#pragma once
// A store whose elements keep their state in one StoreSave file named after saveName
// ("<persistent data>/<saveName>.save").
#include <memory>
#include <string>
#include <type_traits>

#include "engine/Log.h"
#include "foundation/ElementSaveable.h"
#include "foundation/GuidText.h"
#include "foundation/Store.h"
#include "foundation/StoreSave.h"

namespace VelmoraTools {

template <class T>
class StoreSaveable : public Store<T> {
    static_assert(std::is_base_of_v<ElementSaveable<>, T>, "saveable stores hold saveable elements");

public:
    std::shared_ptr<StoreSave> storeSave;
    std::string saveName = GuidText::New();

    // Loads the file (a missing one gives no entries), hands it to every element, then
    // lets each element read its entry and run its queued callbacks.
    void Initialize() override {
        std::unique_ptr<StoreSave> created = StoreSave::Create(saveName);
        if (!created) {
            engine::Log::Error("[Save] Store '{0}' not loaded: its save name is refused", saveName);
            storeSave.reset();
        } else {
            created->Load();
            storeSave = std::move(created);
        }
        for (const auto& element : this->elements) {
            if (element) element->storeSave = storeSave;
        }
        Store<T>::Initialize();
    }

    bool Save() {
        for (const auto& element : this->elements) {
            if (element) element->Save();
        }
        if (!storeSave) return false;
        return storeSave->Save();
    }
};

}  // namespace VelmoraTools
