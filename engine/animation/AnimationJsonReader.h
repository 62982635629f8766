#pragma once
// Strict reading of the animation asset files: every value is checked for its type
// and range, an unknown member is refused (a misspelt track would otherwise play as
// nothing), and the first problem ends the load with a message naming the member.
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Json.h"
#include "engine/Math.h"

namespace engine::animation_json {

// Thrown inside the loaders only; they turn it into their one error line.
class Problem : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& where, std::string_view what);

// `json` at `where` must be an object whose members are all in `allowed`.
void RequireObject(const OrderedJson& json, const std::string& where,
                   std::initializer_list<std::string_view> allowed);
const OrderedJson& RequireArray(const OrderedJson& json, const std::string& where);
bool Has(const OrderedJson& object, const char* name);

float ReadFloat(const OrderedJson& json, const std::string& where);
float ReadNonNegative(const OrderedJson& json, const std::string& where);
std::string ReadString(const OrderedJson& json, const std::string& where);
std::string ReadName(const OrderedJson& json, const std::string& where);  // not empty
bool ReadBool(const OrderedJson& json, const std::string& where);
Vector3 ReadVector3(const OrderedJson& json, const std::string& where);
// [x, y, z, w], not all zero; normalised.
Quaternion ReadQuaternion(const OrderedJson& json, const std::string& where);

std::string Member(const std::string& where, const char* name);
std::string Element(const std::string& where, size_t index);

// "folder/free_fall.clip.json" with ".clip.json" -> "free_fall" (a plain ".json" goes too).
std::string FileStem(const std::string& path, std::string_view suffix);

// Parses `text` (nesting limited as everywhere), or fails naming the position.
OrderedJson Parse(const std::string& text);

}  // namespace engine::animation_json
