/*
 * Registers the listener with the world's audio system while it is enabled and keeps its volume
 * within 0..1.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioListener::OnEnable() {
    AudioSystem::Of(GetWorld()).Register(*this);
}

void AudioListener::OnDisable() {
    // Looked up without adding one, so disabling never creates an audio system.
    if (auto* system = GetWorld().GetSystem<AudioSystem>()) system->Unregister(*this);
}

}  // namespace engine
