#pragma once
#include "engine/platform/ConsentSource.h"

namespace engine {

// Test backend: a settable answer and the number of times it was asked.
class RecordingConsentSource : public ConsentSource {
public:
    explicit RecordingConsentSource(bool consent = true) : m_consent(consent) {}
    bool HasConsent() const override {
        ++m_queries;
        return m_consent;
    }
    void SetConsent(bool consent) { m_consent = consent; }
    int Queries() const { return m_queries; }

private:
    bool m_consent = true;
    mutable int m_queries = 0;
};

}  // namespace engine
