#include "ads/ServiceManager.h"

#include "ads/AnalyticsFanOut.h"

namespace DulmoSDK::Analytics {

void ServiceManager::OnEnable() {
    AnalyticsFanOut::Shared().Register(*this);
}

void ServiceManager::OnDisable() {
    AnalyticsFanOut::Shared().Unregister(*this);
}

// A destroyed manager may not have been disabled first.
void ServiceManager::OnDestroy() {
    AnalyticsFanOut::Shared().Unregister(*this);
}

}  // namespace DulmoSDK::Analytics
