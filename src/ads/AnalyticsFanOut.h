#pragma once
// The SDK's internal analytics manager: passes each call to every registered
// service manager, in registration order, that has been initialised. Services are
// initialised only once Start is called (after the user's consent); a manager
// registering after that is initialised as it registers.
#include <string>
#include <vector>

#include "ads/ServiceManager.h"

namespace DulmoSDK::Analytics {

class AnalyticsFanOut {
public:
    // The one fan-out of the process; level records keep a pointer to it.
    static AnalyticsFanOut& Shared();

    void Register(ServiceManager& manager);
    void Unregister(ServiceManager& manager);
    const std::vector<ServiceManager*>& Managers() const { return m_managers; }

    // Initialises every registered manager, and every later one.
    void Start();
    bool IsStarted() const { return m_started; }

    void LevelStarted(const std::string& levelName);
    void LevelPassed(const std::string& levelName, float score);
    void LevelFailed(const std::string& levelName, float score);
    void CustomEvent(const std::string& eventName);
    void CustomEvent(const std::string& eventName, float eventValue);
    void BannerImpression();

    // Not started again (tests use it between cases; registrations stay).
    void Reset() { m_started = false; }

private:
    template <class Call>
    void ForEachInitialized(Call&& call);

    std::vector<ServiceManager*> m_managers;
    bool m_started = false;
};

}  // namespace DulmoSDK::Analytics
