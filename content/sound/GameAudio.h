#pragma once
// The game's audio in the boot scene: the audio controller with its music, ambient and
// effect channels, the synthesised sounds and the two music loops, the stored mute flag
// and the mute key. The level scenes add their cues with BuildSoundCues (LevelParts.h).
namespace engine {
class World;
}

namespace freefall {

class AudioController;

// Builds the audio rig under a new root object of the scene being built.
AudioController& BuildGameAudio(engine::World& world);

}  // namespace freefall
