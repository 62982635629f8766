#pragma once
// The game's three sound channels; a track of type None belongs to none of them.
namespace freefall {

enum class TrackType { None = 0, SFX = 1, Ambient = 2, Music = 3 };

}  // namespace freefall
