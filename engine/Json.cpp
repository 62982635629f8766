/*
 * Turns JSON text or CBOR bytes into an OrderedJson tree, writes trees back as text, and supplies
 * the file and error helpers used by the templates in Json.h. Both parsers read their input twice:
 * StructureCheck first walks it without building anything, and the real decoder runs only if that
 * walk succeeded. Parse failures come back as false, with a message if the caller passed an error
 * pointer.
 */
#include "engine/Json.h"

#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace engine {

// The base class is initialised before the members, so the message is built before the move
// empties `path`. Path "a.b" with reason "must be an array" reads "a.b: must be an array".
JsonMemberError::JsonMemberError(std::string path, const std::string& reason)
    : std::runtime_error(path.empty() ? reason : path + ": " + reason),
      m_path(std::move(path)),
      m_reason(reason) {}

namespace json_detail {

// A null `what` gives an empty string, and text without the whole bracketed prefix comes back
// unchanged.
std::string CleanReason(const char* what) {
    std::string reason = what != nullptr ? what : "";
    if (reason.rfind("[json.exception.", 0) == 0) {
        const size_t end = reason.find("] ");
        if (end != std::string::npos) reason.erase(0, end + 2);
    }
    return reason;
}

void ThrowNotAnObject(const char* typeName) {
    // The path stays empty because a record does not know its own name. ReadMember fills in the
    // member name as the error passes through it; at the top level FromJson prints the reason
    // alone.
    throw JsonMemberError("", std::string("expected an object, found ") + typeName);
}

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

// Well-formed UTF-8 as the text writer accepts it: no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool IsUtf8(const std::string& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // After 0xE0 a second byte below 0xA0 would be an overlong form of something under
            // U+0800; after 0xED one above 0x9F would be a surrogate (ED A0 80 is U+D800).
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // F0 needs at least 0x90 to reach U+10000, and F4 90 80 80 would already be U+110000.
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            // Reached by a stray continuation byte, by 0xC0 and 0xC1, which could only start
            // overlong forms, and by 0xF5 upwards.
            return false;
        }
        // The length test must come first: with a three-byte lead as the last byte, `size - i` is
        // 1 and the check stops before reading past the end.
        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high) return false;
        for (size_t k = 2; k < length; ++k) {
            if (!IsContinuation(bytes[i + k])) return false;
        }
        i += length;
    }
    return true;
}

// A first pass that builds nothing: it stops at the first level past MAX_JSON_DEPTH,
// before the recursive binary decoder can go that deep, and at the first string that
// is not UTF-8.
class StructureCheck {
public:
    explicit StructureCheck(bool checkUtf8) : m_checkUtf8(checkUtf8) {}

    const std::string& Problem() const { return m_problem; }

    // nlohmann's SAX interface fixes these handler names. A handler that returns false ends the
    // parse, and sax_parse then returns false too.
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(OrderedJson::number_integer_t) { return true; }
    bool number_unsigned(OrderedJson::number_unsigned_t) { return true; }
    bool number_float(OrderedJson::number_float_t, const std::string&) { return true; }
    bool string(std::string& value) { return CheckUtf8(value); }
    bool binary(OrderedJson::binary_t&) { return true; }
    bool start_object(size_t) { return Enter(); }
    bool key(std::string& name) { return CheckUtf8(name); }
    bool end_object() { return Leave(); }
    bool start_array(size_t) { return Enter(); }
    bool end_array() { return Leave(); }
    bool parse_error(size_t, const std::string&, const nlohmann::json::exception& failure) {
        m_problem = CleanReason(failure.what());
        // Sets malformed input apart from the depth and UTF-8 refusals, so the callers put "not
        // valid JSON" or "damaged payload" in front of the former only.
        m_parseError = true;
        return false;
    }

    bool IsParseError() const { return m_parseError; }

private:
    bool Enter() {
        // Objects and arrays share one count: the 128th open level passes and the 129th is
        // refused.
        if (++m_depth <= MAX_JSON_DEPTH) return true;
        m_problem = "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        return false;
    }
    bool Leave() {
        --m_depth;
        return true;
    }
    bool CheckUtf8(const std::string& text) {
        if (!m_checkUtf8 || IsUtf8(text)) return true;
        m_problem = "a string is not valid UTF-8";
        return false;
    }

    bool m_checkUtf8;
    int m_depth = 0;
    bool m_parseError = false;
    std::string m_problem;
};

}  // namespace

bool ParseText(const std::string& text, OrderedJson& out, std::string* error) {
    // The text reader checks UTF-8 itself.
    StructureCheck check(false);
    if (!OrderedJson::sax_parse(text, &check)) {
        if (error != nullptr)
            *error = check.IsParseError() ? "not valid JSON: " + check.Problem() : check.Problem();
        return false;
    }
    try {
        // The parsed value is assigned only once it is complete, so a throw leaves `out` as it
        // was.
        out = OrderedJson::parse(text);
        return true;
    } catch (const nlohmann::json::exception& failure) {
        if (error != nullptr) *error = "not valid JSON: " + CleanReason(failure.what());
        return false;
    }
}

bool ParseCbor(const uint8_t* data, size_t size, OrderedJson& out, std::string* error) {
    StructureCheck check(true);
    if (!OrderedJson::sax_parse(data, data + size, &check, nlohmann::json::input_format_t::cbor)) {
        if (error != nullptr)
            *error = check.IsParseError() ? "damaged payload: " + check.Problem() : check.Problem();
        return false;
    }
    // The first flag demands that the value use up all the bytes; the second turns exceptions off,
    // so failure arrives as a discarded value, which by then has replaced `out`.
    out = OrderedJson::from_cbor(data, data + size, true, false);
    if (out.is_discarded()) {
        if (error != nullptr) *error = "damaged payload";
        return false;
    }
    return true;
}

std::string DumpText(const OrderedJson& value, bool compact) {
    // Replacing bad UTF-8 keeps a stray byte in a name from failing a whole save.
    return value.dump(compact ? -1 : 2, ' ', false, OrderedJson::error_handler_t::replace);
}

void LogFileError(const std::string& path, const std::string& problem) {
    Log::Error("Json: could not load '{}': {}", path, problem);
}

std::optional<std::string> ReadFileText(const std::string& path) {
    std::string error;
    std::optional<std::string> text = FileSystem::ReadText(path, &error);
    // Logged here, so LoadJsonFile can return false on a missing text without logging again.
    if (!text) LogFileError(path, error);
    return text;
}

bool WriteFileText(const std::string& path, const std::string& text) {
    return FileSystem::AtomicWriteText(path, text);
}

}  // namespace json_detail
}  // namespace engine
