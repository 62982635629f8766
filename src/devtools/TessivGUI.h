#pragma once
// The inspector panel: a card per component with marked members (found on every refresh),
// an editor per marked field, a button per marked method, and a console of the engine log.
// Everything here is state and operations; TessivPanelDrawer draws it with Dear ImGui.
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devtools/MinionCard.h"
#include "devtools/TessivSettings.h"
#include "engine/Component.h"
#include "engine/Log.h"

namespace Tessiv {

struct LogLine {
    engine::LogLevel level = engine::LogLevel::Info;
    std::string text;
    std::string plain;  // the text without its markup, for drawing
    float fontSize = 0.0f;
};

// Log messages as they arrive, from any thread, until the panel takes them on the main thread.
// Shared with the log listener so a line in flight never reaches a destroyed panel.
struct LogInbox {
    struct Message {
        engine::LogLevel level;
        std::string text;
        std::time_t when;
    };
    std::mutex mutex;
    std::vector<Message> messages;
};

class TessivGUI : public engine::Component {
public:
    TessivGUI() = default;
    // A copy takes the authored settings; its cards, console and watching start empty.
    TessivGUI(const TessivGUI& other)
        : engine::Component(other), settings(other.settings), localClock(other.localClock) {}
    TessivGUI& operator=(const TessivGUI&) = delete;

    TessivSettings settings;

    // Run-time state.
    bool shown = false;
    std::vector<std::unique_ptr<MinionCard>> minions;
    std::vector<LogLine> logs;
    Agent* focused = nullptr;      // the editor pulled out for watching
    MinionCard* parent = nullptr;  // where it came from
    size_t index = 0;
    float width = 0.0f;
    bool agentsOpen = true;  // the editors tab, else the console
    engine::Color agentsButtonColor{};
    engine::Color logsButtonColor{};
    // The local time of a console line's moment; replaceable so tests need no real clock.
    std::function<std::tm(std::time_t)> localClock = LocalTime;

    // The console keeps this many of the newest lines.
    static constexpr size_t MAX_LOG_LINES = 500;

    // Rebuilds the cards from a fresh scan of the running scenes.
    void Refresh();
    void Show();
    void Hide();
    // Does nothing while an editor is watched.
    void Toggle();
    void OpenAgents();
    void OpenLogs();
    // Pulls `agent` out to (screen width / 2, screen height / 4), half the screen wide, and hides the panel.
    void Focus(Agent& agent);
    // Puts the watched editor back at its place and width and shows the panel again.
    void UnFocus();
    void ClearLogs() { logs.clear(); }
    void Resize(float size);
    // A console line for one log message (main thread).
    void ReceiveLog(engine::LogLevel level, const std::string& message,
                    std::time_t when = std::time(nullptr));
    // Turns the messages logged since the last call, on any thread, into console lines; done every
    // frame and before drawing.
    void TakeLogs();
    // Ticks every editor (and the parameters' ones), so their display follows the values.
    void TickAgents();
    void RemoveCard(const MinionCard& card);

    static std::tm LocalTime(std::time_t when);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void BuildCard(const Minion& record);

    engine::Log::ListenerToken m_listener = 0;
    std::shared_ptr<LogInbox> m_inbox = std::make_shared<LogInbox>();
    std::vector<LogInbox::Message> m_taken;  // reused for each intake
};

}  // namespace Tessiv
