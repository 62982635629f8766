/*
 * A ragdoll table is written as an object holding a "bones" array and read back row by row, with
 * row errors given a path from the table's root.
 */
#include "engine/physics/RagdollTable.h"

#include <string>

namespace engine {

void to_json(OrderedJson& json, const RagdollTable& table) {
    OrderedJson bones = OrderedJson::array();
    for (const RagdollBoneSpec& row : table.bones) bones.push_back(OrderedJson(row));
    json = OrderedJson::object();
    json["bones"] = std::move(bones);
}

// An empty array is accepted and gives an empty table. `table` is replaced only after every row
// has been read.
void from_json(const OrderedJson& json, RagdollTable& table) {
    if (!json.is_object()) json_detail::ThrowNotAnObject(json.type_name());
    const auto bones = json.find("bones");
    if (bones == json.end() || !bones->is_array()) throw JsonMemberError("bones", "must be an array");
    RagdollTable read;
    read.bones.reserve(bones->size());
    for (size_t i = 0; i < bones->size(); ++i) {
        try {
            read.bones.push_back((*bones)[i].get<RagdollBoneSpec>());
        } catch (const JsonMemberError& nested) {
            // Puts the row's index before the member's path: a bad mass in the third row is
            // reported as "bones.2.mass".
            const std::string at = fmt::format("bones.{0}", i);
            throw JsonMemberError(nested.Path().empty() ? at : fmt::format("{0}.{1}", at, nested.Path()),
                                  nested.Reason());
        } catch (const nlohmann::json::exception& failure) {
            throw JsonMemberError(fmt::format("bones.{0}", i), json_detail::CleanReason(failure.what()));
        }
    }
    table = std::move(read);
}

}  // namespace engine
