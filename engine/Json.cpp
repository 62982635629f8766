#include "engine/Json.h"

#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace engine {

JsonMemberError::JsonMemberError(std::string path, const std::string& reason)
    : std::runtime_error(path.empty() ? reason : path + ": " + reason),
      m_path(std::move(path)),
      m_reason(reason) {}

namespace json_detail {

std::string CleanReason(const char* what) {
    std::string reason = what != nullptr ? what : "";
    if (reason.rfind("[json.exception.", 0) == 0) {
        const size_t end = reason.find("] ");
        if (end != std::string::npos) reason.erase(0, end + 2);
    }
    return reason;
}

void ThrowNotAnObject(const char* typeName) {
    throw JsonMemberError("", std::string("expected an object, found ") + typeName);
}

bool ParseText(const std::string& text, OrderedJson& out, std::string* error) {
    try {
        out = OrderedJson::parse(text);
        return true;
    } catch (const nlohmann::json::exception& failure) {
        if (error != nullptr) *error = "not valid JSON: " + CleanReason(failure.what());
        return false;
    }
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
    if (!text) LogFileError(path, error);
    return text;
}

bool WriteFileText(const std::string& path, const std::string& text) {
    return FileSystem::AtomicWriteText(path, text);
}

}  // namespace json_detail
}  // namespace engine
