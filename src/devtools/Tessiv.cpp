/*
 * Keeps the inspector's registry: mark tables and enumeration names, filled by the builder in the
 * header, and the list of marked components found by the latest Scan. The usual path is to gather
 * components from the running scenes, pass them to Scan, then read Minions. The three stores are
 * function statics, built on first use.
 */
#include "devtools/Tessiv.h"

#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace Tessiv {
namespace {

// Tables are held by pointer because a Marks builder keeps a reference to its table, which must
// survive the vector growing.
std::vector<std::unique_ptr<MarkTable>>& Tables() {
    static std::vector<std::unique_ptr<MarkTable>> tables;
    return tables;
}

std::map<std::type_index, std::unique_ptr<EnumInfo>>& Enums() {
    static std::map<std::type_index, std::unique_ptr<EnumInfo>> enums;
    return enums;
}

std::vector<Minion>& Registry() {
    static std::vector<Minion> minions;
    return minions;
}

// Depth first: an object's own components come before its children's, which sets the order of the
// panel's cards.
void Collect(const engine::SceneObject& object, std::vector<engine::Component*>& components) {
    for (const std::unique_ptr<engine::Component>& component : object.Components())
        components.push_back(component.get());
    for (const std::unique_ptr<engine::SceneObject>& child : object.Children()) Collect(*child, components);
}

}  // namespace

// A type seen before gets its existing table back and `matches` is ignored, so marks made in
// separate calls gather in one place.
MarkTable& TableFor(std::type_index type, bool (*matches)(const engine::Component&)) {
    for (const std::unique_ptr<MarkTable>& table : Tables()) {
        if (table->type == type) return *table;
    }
    auto table = std::make_unique<MarkTable>();
    table->type = type;
    table->matches = matches;
    return *Tables().emplace_back(std::move(table));
}

const EnumInfo* FindEnumInfo(std::type_index type) {
    const auto found = Enums().find(type);
    return found != Enums().end() ? found->second.get() : nullptr;
}

void StoreEnumInfo(std::type_index type, EnumInfo info) {
    // Kept in place once made: editors hold pointers to it.
    std::unique_ptr<EnumInfo>& slot = Enums()[type];
    if (slot) {
        *slot = std::move(info);
    } else {
        slot = std::make_unique<EnumInfo>(std::move(info));
    }
}

void Scan(const std::vector<engine::Component*>& components) {
    std::vector<Minion>& minions = Registry();
    minions.clear();
    for (engine::Component* component : components) {
        if (component == nullptr) continue;
        Minion* record = nullptr;
        for (const std::unique_ptr<MarkTable>& table : Tables()) {
            // A table with no members is passed over, so a component that matches nothing else
            // gets no record.
            if (!table->matches(*component) || (table->fields.empty() && table->methods.empty())) continue;
            // One record serves all the tables a component matches: with both its base and its own
            // type marked, it gets one card holding both sets. The pointer stays good because the
            // list doesn't grow again until the next component.
            if (record == nullptr) record = &minions.emplace_back(Minion{component, {}, {}});
            record->fields.insert(record->fields.end(), table->fields.begin(), table->fields.end());
            record->methods.insert(record->methods.end(), table->methods.begin(), table->methods.end());
        }
    }
}

// The reference shows the latest Scan; another Scan clears the records, so don't hold on to
// elements across one.
const std::vector<Minion>& Minions() {
    return Registry();
}

std::vector<engine::Component*> ComponentsOfLoadedScenes(engine::World& world) {
    std::vector<engine::Component*> components;
    for (engine::Scene* scene : world.Scenes().RunningScenes()) {
        for (engine::SceneObject* root : scene->RootObjects()) Collect(*root, components);
    }
    return components;
}

}  // namespace Tessiv
