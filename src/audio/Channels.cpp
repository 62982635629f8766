/*
 * Maps each sound channel to its name and back; names match exactly, including case, and an
 * unknown one gives nullopt.
 */
#include "audio/Channels.h"

namespace VelmoraTools {

std::string_view ChannelName(Channels channel) {
    switch (channel) {
        case Channels::SFX:
            return "SFX";
        case Channels::Music:
            return "Music";
    }
    return {};
}

std::optional<Channels> ChannelFromName(std::string_view name) {
    if (name == "SFX") return Channels::SFX;
    if (name == "Music") return Channels::Music;
    return std::nullopt;
}

}  // namespace VelmoraTools
