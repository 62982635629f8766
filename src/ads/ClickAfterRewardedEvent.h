#pragma once
// What a rewarded offer reports once its video is over: true when the reward was earned.
#include "engine/Event.h"

namespace VelmoraTools::DulmoManager {

class ClickAfterRewardedEvent : public engine::Event<bool> {};

}  // namespace VelmoraTools::DulmoManager
