/*
 * Listens to the engine's log from construction to destruction and stores lines with their levels
 * in order of arrival. Errors and Warnings filter that list anew at each call and return copies,
 * while Lines refers to the live list, which Clear empties.
 */
#pragma once
// Records every log line while alive, for tests that check what was reported.
#include <string>
#include <vector>

#include "engine/Log.h"

class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture() {
        // The listener holds `this`, so the object must stay at one address until the destructor
        // removes it; a copy would also remove the same token twice.
        m_token = engine::Log::AddListener([this](engine::LogLevel level, const std::string& text) {
            m_lines.push_back({level, text});
        });
    }
    ~LogCapture() { engine::Log::RemoveListener(m_token); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return m_lines; }
    std::vector<std::string> Errors() const { return TextsAt(engine::LogLevel::Error); }
    std::vector<std::string> Warnings() const { return TextsAt(engine::LogLevel::Warning); }
    void Clear() { m_lines.clear(); }

private:
    std::vector<std::string> TextsAt(engine::LogLevel level) const {
        std::vector<std::string> texts;
        for (const Line& line : m_lines) {
            if (line.level == level) texts.push_back(line.text);
        }
        return texts;
    }

    engine::Log::ListenerToken m_token = 0;
    std::vector<Line> m_lines;
};
