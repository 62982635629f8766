#pragma once
#include "engine/platform/ConsentSource.h"

namespace engine {

// Desktop: consent is granted unless a developer switches it off.
class DesktopConsentSource : public ConsentSource {
public:
    bool HasConsent() const override { return m_consent; }
    void SetConsent(bool consent) { m_consent = consent; }

private:
    bool m_consent = true;
};

}  // namespace engine
