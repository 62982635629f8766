#include "engine/Log.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::vector<std::pair<Log::ListenerToken, Log::Listener>> listeners;
    Log::ListenerToken nextToken = 1;
    std::FILE* file = nullptr;
    std::string filePath;
    LogLevel consoleLevel = LogLevel::Info;
};

// Deliberately never destroyed: objects torn down during static destruction may
// still log, and must find a live state rather than a destroyed one.
LogState& State() {
    static LogState* state = new LogState();
    return *state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void WriteLine(std::FILE* stream, LogLevel level, std::string_view message) {
    std::fprintf(stream, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    std::fflush(stream);
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    if (level >= state.consoleLevel) WriteLine(stderr, level, message);
    if (state.file != nullptr) WriteLine(state.file, level, message);

    if (state.listeners.empty()) return;
    // A snapshot, so listeners may add or remove listeners while being called.
    const auto snapshot = state.listeners;
    const std::string text(message);
    for (const auto& entry : snapshot) {
        if (!entry.second) continue;
        try {
            entry.second(level, text);
        } catch (...) {
            // Not through Write: the failing listener would be called again.
            WriteLine(stderr, LogLevel::Error,
                      "Log: a listener failed on a line; the line went to the others");
        }
    }
}

Log::ListenerToken Log::AddListener(Listener listener) {
    LogState& state = State();
    const ListenerToken token = state.nextToken++;
    state.listeners.emplace_back(token, std::move(listener));
    return token;
}

void Log::RemoveListener(ListenerToken token) {
    auto& listeners = State().listeners;
    std::erase_if(listeners, [token](const auto& entry) { return entry.first == token; });
}

void Log::SetLogFile(const std::string& path) {
    LogState& state = State();
    if (state.file != nullptr) {
        std::fclose(state.file);
        state.file = nullptr;
        state.filePath.clear();
    }
    if (path.empty()) return;

    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!parent.empty()) std::filesystem::create_directories(parent, error);
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) {
        const int openError = errno;
        Error("Log: could not open the log file '{}': {}", path,
              error ? error.message() : std::generic_category().message(openError));
        return;
    }
    state.file = file;
    state.filePath = path;
}

void Log::SetConsoleLevel(LogLevel level) {
    State().consoleLevel = level;
}

}  // namespace engine
