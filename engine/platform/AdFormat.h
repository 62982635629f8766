/*
 * Declares the full-screen and banner ad kinds and their text form.
 */
#pragma once
#include <cstdint>

namespace engine {

enum class AdFormat : int32_t { Banner = 0, Interstitial = 1, Rewarded = 2 };

const char* ToString(AdFormat format);

}  // namespace engine
