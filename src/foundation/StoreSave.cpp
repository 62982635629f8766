/*
 * Finds saved texts by a linear scan over the GUIDs; writing to a known GUID replaces its text in
 * place, so entry order never changes.
 */
#include "foundation/StoreSave.h"

namespace VelmoraTools {

std::string StoreSave::GetData(const std::string& guid) const {
    for (const Data& data : datas) {
        if (data.guid == guid) return data.value;
    }
    return {};
}

void StoreSave::SetData(const std::string& guid, std::string data) {
    for (Data& entry : datas) {
        if (entry.guid == guid) {
            entry.SetValue(std::move(data));
            return;
        }
    }
    datas.push_back(Data{guid, std::move(data)});
}

}  // namespace VelmoraTools
