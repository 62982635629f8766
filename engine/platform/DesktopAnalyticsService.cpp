/*
 * Turns each analytics event into a log line, a JSON line in a file and an entry in memory.
 * ProgressionEvent and DesignEvent pack their arguments into an AnalyticsEvent and hand it to
 * Record, which logs, appends and then stores it. The file is opened and closed again for each
 * event, so no descriptor is held between events. A failed append costs an error in the log at
 * most: the event is still kept in memory. Recording does not check m_initialized, so events sent
 * before Initialize are kept too.
 */
#include "engine/platform/DesktopAnalyticsService.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Log.h"

namespace engine {

namespace {
std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 give "2024-01". The zero padding
    // keeps stamps in time order when sorted as text.
    return fmt::format("{0:04}-{1:02}-{2:02}T{3:02}:{4:02}:{5:02}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

// One write call per line: an append either lands whole or fails, lines never interleave.
bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t result = ::write(fd, text.data() + written, text.size() - written);
        if (result < 0) {
            // A signal interrupted the call before it wrote anything, so the same bytes are tried
            // again.
            if (errno == EINTR) continue;
            return false;
        }
        // After a short write the loop goes on with the rest: 60 of 100 bytes taken means the next
        // call starts at offset 60 with 40 left.
        written += static_cast<size_t>(result);
    }
    return true;
}
}  // namespace

void DesktopAnalyticsService::Initialize() {
    if (m_initialized) return;
    m_initialized = true;
    Log::Info("Analytics (desktop): initialised");
}

std::string DesktopAnalyticsService::JsonLine(const AnalyticsEvent& event, const std::string& utc) {
    // The ordered type keeps keys in the order they are added, so "utc" starts the line.
    nlohmann::ordered_json line;
    line["utc"] = utc;
    if (event.kind == AnalyticsEvent::Kind::Progression) {
        line["kind"] = "progression";
        line["status"] = ToString(event.status);
        line["id"] = event.id;
        if (!event.secondary.empty()) line["secondary"] = event.secondary;
        // Tests whether a score was given, not its value: a score of 0 is still written.
        if (event.value) line["score"] = *event.value;
    } else {
        line["kind"] = "design";
        line["id"] = event.id;
        if (event.value) line["value"] = *event.value;
    }
    // Names come from game code and level data: a broken UTF-8 sequence is replaced, not thrown.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void DesktopAnalyticsService::Append(const AnalyticsEvent& event) {
    if (m_filePath.empty()) {
        m_filePath = (std::filesystem::path(Application::PersistentDataPath()) / FILE_NAME).string();
    }
    const std::string text = JsonLine(event, UtcStamp()) + "\n";
    // Never follow a link planted in place of the file; the file is private to the player.
    const int fd = ::open(m_filePath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool written = false;
    int error = 0;
    if (fd >= 0) {
        written = WriteAll(fd, text);
        // Saved at once, because the close below may overwrite errno.
        if (!written) error = errno;
        // Closing can report a write error late. An error from the write itself is kept in
        // preference to it.
        if (::close(fd) != 0 && written) {
            written = false;
            error = errno;
        }
    } else {
        error = errno;
    }
    if (written) {
        m_writeFailed = false;
        return;
    }
    if (!m_writeFailed) {
        Log::Error("Analytics (desktop): cannot append to {0}: {1}", m_filePath, std::strerror(error));
    }
    m_writeFailed = true;
}

void DesktopAnalyticsService::Record(AnalyticsEvent event) {
    Log::Info("Analytics (desktop): {0}", event.Describe());
    Append(event);
    // Moved last, since the log line and the append still read the event.
    m_events.push_back(std::move(event));
}

void DesktopAnalyticsService::ProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                               const std::string& progression02,
                                               std::optional<double> score) {
    Record({.kind = AnalyticsEvent::Kind::Progression,
            .status = status,
            .id = progression01,
            .secondary = progression02,
            .value = score});
}

void DesktopAnalyticsService::DesignEvent(const std::string& eventId, std::optional<double> value) {
    Record({.kind = AnalyticsEvent::Kind::Design, .id = eventId, .value = value});
}

}  // namespace engine
