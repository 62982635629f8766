/*
 * Holds pointers to the registered service managers and repeats each event to those that are
 * initialised. Start opens the gate: before it, registering only adds to the list, and after it, a
 * newcomer is initialised on the spot. The managers are not owned here, so one must be
 * unregistered before it is destroyed.
 */
#include "ads/AnalyticsFanOut.h"

#include <algorithm>

namespace DulmoSDK::Analytics {

AnalyticsFanOut& AnalyticsFanOut::Shared() {
    static AnalyticsFanOut fanOut;
    return fanOut;
}

void AnalyticsFanOut::Register(ServiceManager& manager) {
    // A second registration is ignored, otherwise the manager would receive every event twice.
    if (std::find(m_managers.begin(), m_managers.end(), &manager) != m_managers.end()) return;
    m_managers.push_back(&manager);
    if (m_started && !manager.IsInitialized()) manager.Initialize();
}

void AnalyticsFanOut::Unregister(ServiceManager& manager) {
    std::erase(m_managers, &manager);
}

void AnalyticsFanOut::Start() {
    // Set before the loop, so that a manager registered from inside another's Initialize is
    // initialised by Register itself. When the loop reaches it, the IsInitialized check avoids a
    // second call.
    m_started = true;
    // A manager may register another while initialising; index, not iterators.
    for (size_t i = 0; i < m_managers.size(); ++i) {
        if (!m_managers[i]->IsInitialized()) m_managers[i]->Initialize();
    }
}

template <class Call>
void AnalyticsFanOut::ForEachInitialized(Call&& call) {
    // The size is read again on each pass and no iterator is held, so a call that registers
    // another manager does not break the loop.
    for (size_t i = 0; i < m_managers.size(); ++i) {
        if (m_managers[i]->IsInitialized()) call(*m_managers[i]);
    }
}

void AnalyticsFanOut::LevelStarted(const std::string& levelName) {
    ForEachInitialized([&](ServiceManager& manager) { manager.LevelStarted(levelName); });
}

void AnalyticsFanOut::LevelPassed(const std::string& levelName, float score) {
    ForEachInitialized([&](ServiceManager& manager) { manager.LevelPassed(levelName, score); });
}

void AnalyticsFanOut::LevelFailed(const std::string& levelName, float score) {
    ForEachInitialized([&](ServiceManager& manager) { manager.LevelFailed(levelName, score); });
}

void AnalyticsFanOut::CustomEvent(const std::string& eventName) {
    ForEachInitialized([&](ServiceManager& manager) { manager.CustomEvent(eventName); });
}

void AnalyticsFanOut::CustomEvent(const std::string& eventName, float eventValue) {
    ForEachInitialized([&](ServiceManager& manager) { manager.CustomEvent(eventName, eventValue); });
}

void AnalyticsFanOut::BannerImpression() {
    ForEachInitialized([](ServiceManager& manager) { manager.BannerImpression(); });
}

}  // namespace DulmoSDK::Analytics
