#pragma once
// The overlay's log console: keeps the newest engine log lines from the moment it
// is made (it listens to the engine log) and reads them back at or above a level.
// Lines may arrive from any thread.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "engine/Log.h"

namespace engine {

class LogConsole {
public:
    static constexpr size_t DEFAULT_CAPACITY = 500;

    explicit LogConsole(size_t capacity = DEFAULT_CAPACITY);
    ~LogConsole();
    LogConsole(const LogConsole&) = delete;
    LogConsole& operator=(const LogConsole&) = delete;

    // Oldest first; only lines at `minimum` or above.
    void ForEach(LogLevel minimum, const std::function<void(LogLevel, const std::string&)>& visit) const;
    size_t Count() const;
    void Clear();

private:
    struct Line {
        LogLevel level;
        std::string text;
    };

    mutable std::mutex m_mutex;
    std::deque<Line> m_lines;
    size_t m_capacity;
    Log::ListenerToken m_token = 0;
};

}  // namespace engine
