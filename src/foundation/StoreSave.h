#pragma once
// One file holding the saved state of a store's elements: a JSON text per element GUID.
// Entries stay in the order they were first written, also for elements since removed.
#include <string>
#include <vector>

#include "engine/Json.h"
#include "foundation/SaveData.h"

namespace VelmoraTools {

class StoreSave : public SaveData<StoreSave> {
public:
    struct Data {
        std::string guid;
        std::string value;

        const std::string& Value() const { return value; }
        void SetValue(std::string text) { value = std::move(text); }
    };

    std::vector<Data> datas;

    // The text saved under `guid`; empty when there is none.
    std::string GetData(const std::string& guid) const;
    void SetData(const std::string& guid, std::string data);
};

ENGINE_JSON_RECORD(StoreSave::Data, guid, value)
ENGINE_JSON_RECORD(StoreSave, datas)

}  // namespace VelmoraTools
