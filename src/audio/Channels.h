#pragma once
// The sound manager's channels: each has its own pool of players and its own mute.
#include <cstdint>
#include <optional>
#include <string_view>

namespace VelmoraTools {

enum class Channels : int32_t { SFX = 0, Music = 1 };

// "SFX", "Music"; empty for a value that names no channel.
std::string_view ChannelName(Channels channel);
std::optional<Channels> ChannelFromName(std::string_view name);

}  // namespace VelmoraTools
