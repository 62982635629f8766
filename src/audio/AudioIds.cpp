/*
 * Turns SFX and Music values into the identifier strings that AudioManager uses to look up assets,
 * with an empty view for a value that has no case.
 */
#include "audio/AudioIds.h"

namespace VelmoraTools {

std::string_view AudioIdName(SFX id) {
    switch (id) {
        case SFX::Laser:
            return "Laser";
        case SFX::PowerUp:
            return "PowerUp";
    }
    return {};
}

std::string_view AudioIdName(Music id) {
    switch (id) {
        case Music::Music_1:
            return "Music_1";
        case Music::Music_2:
            return "Music_2";
    }
    return {};
}

}  // namespace VelmoraTools
