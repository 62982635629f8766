/*
 * Keeps log lines in a bounded queue, filled by a listener that lives as long as the object and
 * guarded by one mutex.
 */
#include "engine/render/LogConsole.h"

#include <algorithm>

namespace engine {

// At least one line is kept, because with a capacity of 0 the listener would pop from an empty
// deque.
LogConsole::LogConsole(size_t capacity) : m_capacity(std::max<size_t>(capacity, 1)) {
    m_token = Log::AddListener([this](LogLevel level, const std::string& text) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_lines.size() == m_capacity) m_lines.pop_front();
        m_lines.push_back(Line{level, text});
    });
}

LogConsole::~LogConsole() {
    Log::RemoveListener(m_token);
}

void LogConsole::ForEach(LogLevel minimum,
                         const std::function<void(LogLevel, const std::string&)>& visit) const {
    // The lock is held during the visits, so `visit` must not log or call this console: the mutex
    // is not recursive.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Line& line : m_lines) {
        if (static_cast<int>(line.level) >= static_cast<int>(minimum)) visit(line.level, line.text);
    }
}

size_t LogConsole::Count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines.size();
}

void LogConsole::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}

}  // namespace engine
