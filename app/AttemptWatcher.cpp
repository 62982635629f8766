/*
 * Turns the frame-by-frame state of the level run into a list of finished attempts. Look moves
 * between waiting for the run to start, refreshing an open attempt, and ignoring a run whose
 * result is recorded. A different or vanished run sets it back to waiting.
 */
#include "app/AttemptWatcher.h"

#include <algorithm>

#include "app/GameWorld.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/LevelInfo.h"
#include "menus/Menu.h"
#include "menus/MenuList.h"
#include "menus/MenuManager.h"
#include "menus/States.h"
#include "player/Player.h"

namespace freefall {
namespace {

bool IsUp(const VelmoraTools::Menus::Menu* menu) {
    return menu != nullptr && menu->State() == VelmoraTools::Menus::States::Shown;
}

}  // namespace

void AttemptWatcher::Look(const GameWorld& game) {
    LevelInfo* run = LevelInfo::Exists() ? LevelInfo::Instance() : nullptr;
    if (run != m_run.Get()) {
        if (m_open) m_attempts.push_back(m_attempt);  // gone without an outcome: not won
        m_run = run;
        m_open = false;
        m_closed = false;
    }
    if (run == nullptr || m_closed) return;
    const double now = game.world->GetTime().GameTime();
    if (!m_open) {
        if (!run->HasStarted()) return;
        m_open = true;
        m_startedAt = now;
        m_attempt = BotAttempt{};
        const engine::Scene* scene = run->Owner().GetScene();
        m_attempt.level = scene != nullptr ? scene->BuildIndex() : 0;  // level N is scene N
        m_attempt.phaseCount = run->LevelDesign() != nullptr ? run->LevelDesign()->nbrPhases() : 0;
    }
    m_attempt.kills = run->Kills;
    // Phase and damage are kept as maxima, so a later drop does not lower them: with 100 maximum
    // health, falling to 40 and healing to 80 leaves damageTaken at 60.
    m_attempt.phaseReached = std::max(m_attempt.phaseReached, run->PhaseIndex());
    if (const Player* player = run->Player())
        m_attempt.damageTaken = std::max(m_attempt.damageTaken, player->_maxHealth - player->Health());
    m_attempt.gameSeconds = now - m_startedAt;
    const auto* menus = VelmoraTools::Menus::MenuManager::Instance();
    if (menus == nullptr) return;
    // Defeat decides if both screens are up.
    const bool lost = IsUp(menus->MenuList().DefeatScreen());
    if (lost || IsUp(menus->MenuList().VictoryScreen())) {
        m_attempt.won = !lost;
        m_attempts.push_back(m_attempt);
        m_open = false;
        // Keeps a result screen that stays up for many frames from being recorded again.
        m_closed = true;
    }
}

}  // namespace freefall
