/*
 * Polls the running game on every update and rewrites the registered texts whose number has
 * changed; enabling the component rewrites them all.
 */
#include "content/ui/GameUiLabels.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/LevelInfo.h"

namespace freefall {

void GameUiLabels::Add(engine::Text* text, Number number, std::string format) {
    _entries.push_back(Entry{text, number, std::move(format)});
    Write(_entries.back());
}

void GameUiLabels::Write(const Entry& entry) const {
    engine::Text* text = entry.text.Get();
    if (text == nullptr) return;
    const bool isLevel = entry.number == Number::Level;
    // The format is only known at run time, so fmt checks it here and throws on a malformed one.
    text->SetText(fmt::format(fmt::runtime(entry.format), isLevel ? _level : _kills));
}

void GameUiLabels::OnEnable() {
    Refresh(true);
}

void GameUiLabels::OnUpdate() {
    Refresh(false);
}

void GameUiLabels::Refresh(bool force) {
    // Starting from the held values means that without a run both numbers stay as they were.
    // During an ending only the level is held; kills are still read.
    int level = _level;
    int kills = _kills;
    const LevelInfo* run = LevelInfo::Exists() ? LevelInfo::Instance() : nullptr;
    if (run != nullptr && !run->IsEnding() && GameController::Exists()) {
        level = GameController::Instance()->LevelIndex() + 1;
    }
    if (run != nullptr) kills = run->Kills;
    const bool levelChanged = force || level != _level;
    const bool killsChanged = force || kills != _kills;
    _level = level;
    _kills = kills;
    if (!levelChanged && !killsChanged) return;
    for (const Entry& entry : _entries) {
        if (entry.number == Number::Level ? levelChanged : killsChanged) Write(entry);
    }
}

}  // namespace freefall
