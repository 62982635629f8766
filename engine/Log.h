#pragma once
// The engine log: three levels, timestamped lines on stderr, an optional rotating log
// file, and listeners that receive every message (the developer console hangs off these).
#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel : int32_t { Info = 0, Warning = 1, Error = 2 };

class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;
    using ListenerToken = uint64_t;

    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Messages with "{0}" placeholders are formatted with fmt.
    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    // Error lines written since the process started, from every thread: a run that must
    // end clean compares the count at its end with the one at its start.
    static uint64_t ErrorLines();

    static ListenerToken AddListener(Listener listener);
    static void RemoveListener(ListenerToken token);

    // Also appends every line to this file (created with its folder); empty closes it.
    // Past `maxBytes` the file moves to "<name>.1.<ext>" and so on, keeping `files` in all.
    // False (and logged) when the file cannot be opened.
    static constexpr size_t DEFAULT_MAX_FILE_BYTES = 4 * 1024 * 1024;
    static bool SetLogFile(const std::string& path, size_t maxBytes = DEFAULT_MAX_FILE_BYTES,
                           size_t files = 3);
    // A line for the log file only, such as the header of a run; dropped when no file is open.
    static void WriteToFile(std::string_view line);
    // Lines below this level are not written to stderr (the file and listeners still get them).
    static void SetConsoleLevel(LogLevel level);
};

}  // namespace engine
