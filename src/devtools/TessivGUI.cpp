/*
 * Runs the inspector panel: it builds cards from the registry, ticks their editors, enlarges one
 * editor at a time and keeps a console of log lines. Refresh destroys and rebuilds the cards, so
 * pointers to cards or editors don't outlive it, and Show, and therefore UnFocus, goes through it.
 * Log messages take a separate path: the listener queues them in a locked inbox, and TakeLogs
 * turns them into lines during the update.
 */
#include "devtools/TessivGUI.h"

#include <algorithm>

#include "devtools/AgentFactory.h"
#include "devtools/GameMarks.h"
#include "devtools/MethodAgent.h"
#include "devtools/Tessiv.h"
#include "devtools/TessivMarkup.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/render/Screen.h"

namespace Tessiv {

// localtime_r fills the caller's own struct, where localtime would return one shared by the whole
// process.
std::tm TessivGUI::LocalTime(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

void TessivGUI::OnEnable() {
    RegisterGameMarks();
    // The listener captures the inbox rather than the panel and does no more than queue, since the
    // panel's own lists are not guarded by the mutex. The time is taken here so a line shows when
    // it was logged, not when it was drained.
    m_listener =
        engine::Log::AddListener([inbox = m_inbox](engine::LogLevel level, const std::string& message) {
            const std::time_t now = std::time(nullptr);
            const std::lock_guard lock(inbox->mutex);
            inbox->messages.push_back(LogInbox::Message{level, message, now});
        });
}

void TessivGUI::OnDisable() {
    engine::Log::RemoveListener(m_listener);
    m_listener = 0;
    TakeLogs();  // what was logged before the panel went quiet still shows
}

void TessivGUI::OnStart() {
    // Applied just when the owner has no parent; a nested panel lives as long as the objects above
    // it.
    if (Owner().Parent() == nullptr) GetWorld().DontDestroyOnLoad(Owner());
    OpenAgents();
    Refresh();
}

void TessivGUI::OnUpdate() {
    TakeLogs();
    // Focus hides the panel, so the second test keeps the watched editor ticking.
    if (shown || focused != nullptr) TickAgents();
}

void TessivGUI::Refresh() {
    // The watched editor goes with its card.
    focused = nullptr;
    parent = nullptr;
    minions.clear();
    // Scan has to come first: Minions returns whatever the last Scan recorded.
    Scan(ComponentsOfLoadedScenes(GetWorld()));
    for (const Minion& record : Minions()) BuildCard(record);
}

void TessivGUI::BuildCard(const Minion& record) {
    engine::Component* component = record.component.Get();
    if (component == nullptr) return;
    auto card = std::make_unique<MinionCard>();
    card->manager = this;
    card->target = component;
    card->className = ShortTypeName(typeid(*component));
    card->objectName = component->Owner().Name();
    // Layout must precede the Add calls, because Add gives editors the cell width that Layout
    // computes.
    card->Layout(settings.size, settings.ParagraphSize(), settings.HeaderSize());
    for (const MethodReference& reference : record.methods) {
        auto method = std::make_unique<MethodAgent>();
        // Setup hands this manager on to the parameter editors it makes, so setting it later would
        // leave them without a card.
        method->manager = card.get();
        method->Setup(component, reference, settings.HeaderSize(), settings.ParagraphSize());
        card->Add(std::move(method));
    }
    for (const FieldReference& reference : record.fields) {
        const FieldValue current = reference.access.read ? reference.access.read(*component) : FieldValue{};
        if (const Unsupported* other = std::get_if<Unsupported>(&current)) {
            engine::Log::Warning("{0} isn't supported (yet) in the Tessiv inspector :(", other->typeName);
            continue;
        }
        if (std::unique_ptr<Agent> agent = MakeFieldAgent(component, reference)) card->Add(std::move(agent));
    }
    minions.push_back(std::move(card));
}

void TessivGUI::Show() {
    Refresh();
    shown = true;
}

void TessivGUI::Hide() {
    shown = false;
}

void TessivGUI::Toggle() {
    // While an editor is focused the panel is hidden on purpose; showing it here would rebuild the
    // cards and destroy that editor.
    if (focused != nullptr) return;
    if (shown) {
        Hide();
    } else {
        Show();
    }
}

void TessivGUI::OpenAgents() {
    agentsOpen = true;
    agentsButtonColor = settings.button;
    logsButtonColor = settings.dark;
}

void TessivGUI::OpenLogs() {
    agentsOpen = false;
    agentsButtonColor = settings.dark;
    logsButtonColor = settings.button;
}

void TessivGUI::Focus(Agent& agent) {
    if (focused != nullptr || agent.manager == nullptr) return;
    MinionCard& card = *agent.manager;
    const auto found =
        std::find_if(card.agents.begin(), card.agents.end(),
                     [&agent](const std::unique_ptr<Agent>& held) { return held.get() == &agent; });
    // Parameter editors stop here: they name the card as their manager, but a MethodAgent holds
    // them, not the card's list.
    if (found == card.agents.end()) return;
    parent = &card;
    index = static_cast<size_t>(found - card.agents.begin());
    // Saved before the enlarged width replaces it, for UnFocus to put back.
    width = agent.width;
    const float screenWidth = static_cast<float>(engine::Screen::Width());
    const float screenHeight = static_cast<float>(engine::Screen::Height());
    agent.Watch();
    agent.position = {screenWidth / 2.0f, screenHeight / 4.0f};
    agent.width = screenWidth / 2.0f;
    focused = &agent;
    Hide();
}

void TessivGUI::UnFocus() {
    if (focused == nullptr) return;
    // The editor is put back before Show, whose Refresh destroys it along with its card.
    focused->UnWatch();
    focused->width = width;
    focused = nullptr;
    parent = nullptr;
    Show();
}

void TessivGUI::Resize(float size) {
    settings.size = size;
    for (const std::unique_ptr<MinionCard>& card : minions)
        card->Layout(size, settings.ParagraphSize(), settings.HeaderSize());
    for (LogLine& line : logs) line.fontSize = settings.HeaderSize();
}

void TessivGUI::ReceiveLog(engine::LogLevel level, const std::string& message, std::time_t when) {
    std::string text = ConsoleLine(level, localClock(when), message);
    std::string plain = PlainText(text);
    logs.push_back(LogLine{level, std::move(text), std::move(plain), settings.HeaderSize()});
    // Drops the oldest lines, as many as exceed the limit: one line over removes one.
    if (logs.size() > MAX_LOG_LINES) logs.erase(logs.begin(), logs.begin() + (logs.size() - MAX_LOG_LINES));
}

void TessivGUI::TakeLogs() {
    {
        const std::lock_guard lock(m_inbox->mutex);
        if (m_inbox->messages.empty()) return;
        // The swap leaves the inbox with the emptied m_taken, so the lock is held briefly and both
        // buffers get reused. Formatting happens after the lock is released, so a thread that logs
        // meanwhile doesn't wait for it.
        m_taken.swap(m_inbox->messages);
    }
    for (const LogInbox::Message& message : m_taken) ReceiveLog(message.level, message.text, message.when);
    m_taken.clear();
}

void TessivGUI::TickAgents() {
    for (const std::unique_ptr<MinionCard>& card : minions) {
        for (const std::unique_ptr<Agent>& agent : card->agents) {
            agent->Tick();
            // Parameter editors are not in the card's list, so they are reached through the method
            // that owns them.
            if (const auto* method = dynamic_cast<const MethodAgent*>(agent.get())) {
                for (const std::unique_ptr<Agent>& parameter : method->parameterAgents) parameter->Tick();
            }
        }
    }
}

void TessivGUI::RemoveCard(const MinionCard& card) {
    // Cleared first because the erase destroys the card and its editors, after which `card` must
    // not be used.
    if (parent == &card) {
        focused = nullptr;
        parent = nullptr;
    }
    std::erase_if(minions, [&card](const std::unique_ptr<MinionCard>& held) { return held.get() == &card; });
}

}  // namespace Tessiv
