/*
 * Ragdoll table rows are converted to and from JSON here. Writing stores every member of the row,
 * turning enums into strings by indexing a name table, and reading searches the same table to get
 * the enum value back. A member missing from the JSON keeps its default from the header, except
 * "bone", which must be present. Reading fills a local row that replaces the caller's at the very
 * end, so a throw part-way leaves the caller's row as it was.
 */
#include "engine/physics/RagdollBoneSpec.h"

#include <array>
#include <string_view>

namespace engine {

namespace {

// The position in each name table is the enum's numeric value, in both directions: "box" at index
// 1 is RagdollShape::Box. Reordering the enumerators without the names would change the meaning of
// existing files.
constexpr std::array<std::string_view, 3> SHAPE_NAMES = {"capsule", "box", "sphere"};
constexpr std::array<std::string_view, 3> JOINT_NAMES = {"none", "coneTwist", "hinge"};

OrderedJson VectorJson(const Vector3& v) {
    return OrderedJson::array({v.x, v.y, v.z});
}

// An absent member leaves `out` alone, so the row's default stands. A JSON null counts as present
// and is rejected, since it is not an array.
void ReadVector(const OrderedJson& json, const char* name, Vector3& out) {
    const auto found = json.find(name);
    if (found == json.end()) return;
    if (!found->is_array() || found->size() != 3)
        throw JsonMemberError(name, "must be an array of three numbers");
    // Filled aside, so a bad third number does not leave `out` half overwritten.
    Vector3 read;
    for (size_t i = 0; i < 3; ++i) {
        const OrderedJson& item = (*found)[i];
        if (!item.is_number()) throw JsonMemberError(name, "must be an array of three numbers");
        read[static_cast<int>(i)] = json_detail::CheckedNumber<float>(item, name);
    }
    out = read;
}

// The match is exact and case-sensitive. A value that is not a string ends in the same error as an
// unknown name.
template <class Enum, size_t N>
void ReadEnum(const OrderedJson& json, const char* name, const std::array<std::string_view, N>& names,
              Enum& out) {
    const auto found = json.find(name);
    if (found == json.end()) return;
    if (found->is_string()) {
        const std::string& text = found->get_ref<const std::string&>();
        for (size_t i = 0; i < N; ++i) {
            if (text == names[i]) {
                out = static_cast<Enum>(i);
                return;
            }
        }
    }
    // The separator is empty before the first name, giving: must be one of "capsule", "box",
    // "sphere".
    std::string choices;
    for (std::string_view choice : names)
        choices += fmt::format("{0}\"{1}\"", choices.empty() ? "" : ", ", choice);
    throw JsonMemberError(name, fmt::format("must be one of {0}", choices));
}

}  // namespace

void to_json(OrderedJson& json, const RagdollBoneSpec& row) {
    json = OrderedJson::object();
    json["bone"] = row.bone;
    json["shape"] = SHAPE_NAMES[static_cast<size_t>(row.shape)];
    json["lengthTo"] = row.lengthTo;
    json["lengthScale"] = row.lengthScale;
    json["radius"] = row.radius;
    json["height"] = row.height;
    json["direction"] = row.direction;
    json["size"] = VectorJson(row.size);
    json["center"] = VectorJson(row.center);
    json["mass"] = row.mass;
    json["joint"] = JOINT_NAMES[static_cast<size_t>(row.joint)];
    json["axis"] = VectorJson(row.axis);
    json["swing1"] = row.swing1;
    json["swing2"] = row.swing2;
    json["twist"] = row.twist;
    json["minAngle"] = row.minAngle;
    json["maxAngle"] = row.maxAngle;
}

void from_json(const OrderedJson& json, RagdollBoneSpec& row) {
    if (!json.is_object()) json_detail::ThrowNotAnObject(json.type_name());
    const auto bone = json.find("bone");
    // A missing, non-string or empty path gets one shared message. Testing the type first is what
    // makes the get_ref call valid.
    if (bone == json.end() || !bone->is_string() || bone->get_ref<const std::string&>().empty()) {
        throw JsonMemberError("bone", "must name a bone path");
    }
    // Starting from a fresh row means that absent members become defaults, not whatever `row` held
    // before. No ranges are checked in this function; RagdollBuilder rejects unusable sizes and
    // masses when it builds.
    RagdollBoneSpec read;
    json_detail::ReadMember(json, "bone", read.bone);
    ReadEnum(json, "shape", SHAPE_NAMES, read.shape);
    json_detail::ReadMember(json, "lengthTo", read.lengthTo);
    json_detail::ReadMember(json, "lengthScale", read.lengthScale);
    json_detail::ReadMember(json, "radius", read.radius);
    json_detail::ReadMember(json, "height", read.height);
    json_detail::ReadMember(json, "direction", read.direction);
    ReadVector(json, "size", read.size);
    ReadVector(json, "center", read.center);
    json_detail::ReadMember(json, "mass", read.mass);
    ReadEnum(json, "joint", JOINT_NAMES, read.joint);
    ReadVector(json, "axis", read.axis);
    json_detail::ReadMember(json, "swing1", read.swing1);
    json_detail::ReadMember(json, "swing2", read.swing2);
    json_detail::ReadMember(json, "twist", read.twist);
    json_detail::ReadMember(json, "minAngle", read.minAngle);
    json_detail::ReadMember(json, "maxAngle", read.maxAngle);
    row = std::move(read);
}

}  // namespace engine
