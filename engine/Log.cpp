/*
 * Passes each logged message through one spdlog logger to three sinks: stderr, a slot for an
 * optional rotating file, and the registered listeners. All the static methods share a single
 * LogState, created on first use. SetLogFile swaps what the slot holds while the logger itself
 * stays as it is, and WriteToFile goes round the logger to reach the file alone.
 */
#include "engine/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {
namespace {

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::err;
}

LogLevel FromSpdlog(spdlog::level::level_enum level) {
    // spdlog's levels are ordered, so critical also reads as Error, while trace and debug end up
    // as Info.
    if (level >= spdlog::level::err) return LogLevel::Error;
    if (level == spdlog::level::warn) return LogLevel::Warning;
    return LogLevel::Info;
}

// The mutex guards both the entries and the token counter. Removing a listener does not free its
// token for reuse.
struct ListenerList {
    std::mutex mutex;
    std::vector<std::pair<Log::ListenerToken, Log::Listener>> entries;
    Log::ListenerToken nextToken = 1;
};

// Hands every message, without its timestamp, to the listeners. It takes no lock while
// calling them, so a listener may log or change the list itself.
class ListenerSink : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
public:
    explicit ListenerSink(ListenerList& listeners) : m_listeners(listeners) {}

protected:
    // base_sink holds its mutex during this call; with null_mutex that locks nothing, so a
    // listener that logs can re-enter here without deadlock.
    void sink_it_(const spdlog::details::log_msg& message) override {
        std::vector<std::pair<Log::ListenerToken, Log::Listener>> snapshot;
        {
            std::lock_guard lock(m_listeners.mutex);
            if (m_listeners.entries.empty()) return;
            // Working from a copy means that a listener removed while the loop runs can still
            // receive this message.
            snapshot = m_listeners.entries;
        }
        const std::string text(message.payload.data(), message.payload.size());
        const LogLevel level = FromSpdlog(message.level);
        for (const auto& entry : snapshot) {
            if (!entry.second) continue;
            try {
                entry.second(level, text);
            } catch (...) {
                // Straight to stderr: logging it would call the failing listener again.
                std::fputs("Log: a listener failed on a line; the line went to the others\n", stderr);
            }
        }
    }
    void flush_() override {}

private:
    ListenerList& m_listeners;
};

constexpr const char* CONSOLE_PATTERN = "%H:%M:%S.%e [%l] %v";
constexpr const char* FILE_PATTERN = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";

struct LogState {
    ListenerList listeners;
    std::shared_ptr<spdlog::sinks::stderr_sink_mt> console;
    std::shared_ptr<spdlog::sinks::dist_sink_mt> fileSlot;  // holds the open file, if any
    std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> file;
    std::shared_ptr<spdlog::logger> logger;
    std::mutex fileMutex;  // guards `file`

    LogState() {
        console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        console->set_pattern(CONSOLE_PATTERN);
        console->set_level(spdlog::level::info);
        fileSlot = std::make_shared<spdlog::sinks::dist_sink_mt>();
        // The slot starts empty and stays in the logger's sink list for good. Changing its
        // contents takes the slot's own lock, whereas spdlog does not guard the logger's list
        // against threads that are logging.
        logger = std::make_shared<spdlog::logger>(
            "freefall",
            spdlog::sinks_init_list{console, fileSlot, std::make_shared<ListenerSink>(listeners)});
        // The logger lets every level through, so the console's own level filters stderr without
        // affecting the file or the listeners.
        logger->set_level(spdlog::level::trace);
        logger->flush_on(spdlog::level::trace);  // every line reaches the disk before a crash
    }
};

std::atomic<uint64_t> s_errorLines{0};

// Deliberately never destroyed: objects torn down during static destruction may
// still log, and must find a live state rather than a destroyed one.
LogState& SharedLogState() {
    static LogState* state = new LogState();
    return *state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // Counted before the sinks run, whatever the console level. Relaxed order is enough because no
    // other data depends on the count.
    if (level == LogLevel::Error) s_errorLines.fetch_add(1, std::memory_order_relaxed);
    SharedLogState().logger->log(ToSpdlog(level), spdlog::string_view_t(message.data(), message.size()));
}

uint64_t Log::ErrorLines() {
    return s_errorLines.load(std::memory_order_relaxed);
}

Log::ListenerToken Log::AddListener(Listener listener) {
    ListenerList& listeners = SharedLogState().listeners;
    std::lock_guard lock(listeners.mutex);
    const ListenerToken token = listeners.nextToken++;
    listeners.entries.emplace_back(token, std::move(listener));
    return token;
}

void Log::RemoveListener(ListenerToken token) {
    ListenerList& listeners = SharedLogState().listeners;
    std::lock_guard lock(listeners.mutex);
    std::erase_if(listeners.entries, [token](const auto& entry) { return entry.first == token; });
}

// An empty path detaches the current file and returns true. A failed open detaches it as well, and
// returns false.
bool Log::SetLogFile(const std::string& path, size_t maxBytes, size_t files) {
    LogState& state = SharedLogState();
    std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> opened;
    std::string failure;
    if (!path.empty()) {
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        std::error_code error;
        if (!parent.empty()) std::filesystem::create_directories(parent, error);
        try {
            // spdlog counts only the rotated backups, so `files` = 3 means the live file plus 2
            // backups. The test keeps 0 from wrapping round to a huge count.
            opened = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes,
                                                                            files > 0 ? files - 1 : 0);
            opened->set_pattern(FILE_PATTERN);
        } catch (const spdlog::spdlog_ex& exception) {
            // If creating the folder failed, that is the likelier cause of the failed open, so its
            // message is preferred.
            failure = error ? error.message() : exception.what();
        }
    }
    {
        std::lock_guard lock(state.fileMutex);
        state.file = opened;
        std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks;
        if (opened) sinks.push_back(opened);
        state.fileSlot->set_sinks(std::move(sinks));
    }
    // Reported after fileMutex is released: a listener receiving this line may call WriteToFile,
    // which locks it again.
    if (!failure.empty()) {
        Error("Log: could not open the log file '{}': {}", path, failure);
        return false;
    }
    return true;
}

void Log::WriteToFile(std::string_view line) {
    LogState& state = SharedLogState();
    std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> file;
    {
        std::lock_guard lock(state.fileMutex);
        // The shared copy keeps the sink alive if SetLogFile replaces it before the write below.
        file = state.file;
    }
    if (!file) return;
    // The console, the listeners and the error count are all bypassed; the info level only fills
    // the level field of the file's pattern.
    file->log(spdlog::details::log_msg(state.logger->name(), spdlog::level::info,
                                       spdlog::string_view_t(line.data(), line.size())));
    // flush_on belongs to the logger, which this path skips, so the flush has to be explicit.
    file->flush();
}

void Log::SetConsoleLevel(LogLevel level) {
    SharedLogState().console->set_level(ToSpdlog(level));
}

}  // namespace engine
