#pragma once
// The SDK's cross-promotion manager; the SDK asks it whether the user agreed to
// data collection, which it reads from the platform's consent source.
#include "engine/Component.h"

namespace DulmoSDK::CrossPromo {

class CrossPromoManager : public engine::Component {
public:
    bool HasUserConsent() const;
};

}  // namespace DulmoSDK::CrossPromo
