/*
 * Lists an enumeration's names and turns a picked row back into its value; rows follow the order
 * of the type's table.
 */
#include "devtools/DropAgent.h"

namespace Tessiv {

void DropAgent::Load() {
    const FieldValue current = Value();
    const EnumValue* choice = std::get_if<EnumValue>(&current);
    type = choice != nullptr ? choice->info : nullptr;
    values.clear();
    if (type != nullptr) {
        for (const auto& [name, number] : type->values) values.push_back(name);
    }
    Tick();
}

void DropAgent::Tick() {
    const FieldValue current = Value();
    // A value matching no name gives -1; a value that is no enumeration leaves the selection
    // alone.
    if (const EnumValue* choice = std::get_if<EnumValue>(&current)) selectedIndex = choice->Index();
}

void DropAgent::Choose(size_t index) {
    if (type == nullptr || index >= type->values.size()) return;
    selectedIndex = static_cast<int>(index);
    Edit(EnumValue{type->values[index].second, type});
}

}  // namespace Tessiv
