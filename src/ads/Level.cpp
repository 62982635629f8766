/*
 * Turns what the game reports about one level into named events on the fan-out. The formatted name
 * is built once in the constructor and used in every event. Two fields carry the timing from call
 * to call: the start of the running attempt, and a flag saying that a result has already sent its
 * time. Calls return the record itself so that they can be chained.
 */
#include "ads/Level.h"

#include <fmt/format.h>

#include "ads/AnalyticsFanOut.h"
#include "ads/EventText.h"
#include "engine/World.h"

namespace DulmoSDK::Analytics {

Level::Level(std::string levelNumber) : Level(std::move(levelNumber), AnalyticsFanOut::Shared()) {}

// The formatted name is made from the member, because the argument has been moved from by then.
// This relies on _levelNumber being declared before _formattedLevelNumber.
Level::Level(std::string levelNumber, AnalyticsFanOut& analyticsManager)
    : _analyticsManager(&analyticsManager),
      _levelNumber(std::move(levelNumber)),
      _formattedLevelNumber(FormatLevelNumber(_levelNumber)) {}

std::string Level::FormatLevelNumber(const std::string& levelNumber) {
    // Signs and letters fail the digit test, so "-3" becomes "Level_-3" without padding. "42" is
    // two short of four and gets two zeros: "Level_0042".
    if (EventText::IsDigits(levelNumber) && levelNumber.size() < 4) {
        return fmt::format("Level_{0}{1}", std::string(4 - levelNumber.size(), '0'), levelNumber);
    }
    return fmt::format("Level_{0}", levelNumber);
}

float Level::UnscaledNow() {
    const engine::World* world = engine::World::Current();
    return world != nullptr ? static_cast<float>(world->GetTime().RealTime()) : 0.0f;
}

void Level::SendTime() {
    // An attempt started at 10 s and ended at 25 s sends 15. Before any start the subtracted value
    // is 0, so the event carries the world's whole real time.
    _analyticsManager->CustomEvent(fmt::format("Time:{0}", _formattedLevelNumber),
                                   UnscaledNow() - _levelStartedDate);
}

void Level::EndAttempt() {
    // Must come before the clock restarts below, or the time sent would be about zero.
    SendTime();
    _resultTimePosted = true;
    _levelStartedDate = UnscaledNow();
}

ILevel& Level::ProgressionStart() {
    _levelStartedDate = UnscaledNow();
    // Clears a flag left by an earlier result, so that a PostTime during the new attempt is sent.
    _resultTimePosted = false;
    _analyticsManager->LevelStarted(_formattedLevelNumber);
    return *this;
}

ILevel& Level::ProgressionComplete() {
    _analyticsManager->LevelPassed(_formattedLevelNumber, 0.0f);
    EndAttempt();
    return *this;
}

ILevel& Level::ProgressionFailed() {
    _analyticsManager->LevelFailed(_formattedLevelNumber, 0.0f);
    EndAttempt();
    return *this;
}

ILevel& Level::PostTime() {
    // The flag absorbs a single PostTime, even when other calls such as Score come between it and
    // the result. A second PostTime sends the time since that result.
    if (_resultTimePosted) {
        _resultTimePosted = false;
        return *this;
    }
    SendTime();
    return *this;
}

ILevel& Level::Score(float score) {
    // The event name is the bare level name, which Reset also uses with a value of 0.
    _analyticsManager->CustomEvent(_formattedLevelNumber, score);
    return *this;
}

ILevel& Level::Progression(float percentage) {
    _analyticsManager->CustomEvent(fmt::format("Progression:{0}", _formattedLevelNumber), percentage);
    return *this;
}

ILevel& Level::EarnMoney(float earnedValue, float totalValue) {
    _analyticsManager->CustomEvent(fmt::format("ClaimableMoney:{0}", _formattedLevelNumber), earnedValue);
    _analyticsManager->CustomEvent(fmt::format("TotalMoney:{0}", _formattedLevelNumber), totalValue);
    return *this;
}

ILevel& Level::Reset() {
    _analyticsManager->CustomEvent(_formattedLevelNumber, 0.0f);
    return *this;
}

ILevel& Level::Skip() {
    _analyticsManager->CustomEvent(fmt::format("Skip:{0}", _formattedLevelNumber), 0.0f);
    return *this;
}

ILevel& Level::CustomEvent(const std::string& eventName) {
    _analyticsManager->CustomEvent(fmt::format("{0}:{1}", _formattedLevelNumber, eventName));
    return *this;
}

ILevel& Level::CustomEvent(const std::string& eventName, float eventValue) {
    _analyticsManager->CustomEvent(fmt::format("{0}:{1}", _formattedLevelNumber, eventName), eventValue);
    return *this;
}

}  // namespace DulmoSDK::Analytics
