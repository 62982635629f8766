/*
 * Builds an audio setup in code and steps it in fixed frames, so tests can check fades and volumes
 * at known times without a sound device. Build must run before a test uses the controller pointer:
 * it creates the tracks and effect templates under an inactive root, lets the caller adjust the
 * fields, and only then activates everything. After that a test calls the controller, moves time
 * with StepSeconds and reads the tracks back by object name.
 */
#pragma once
// A headless world holding an audio controller with the music and ambient tracks a test
// asks for, 2D and 3D effect templates, generated clips, and a fresh settings store.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestDataDir.h"
#include "audio/AudioController.h"
#include "audio/AudioSfx.h"
#include "audio/AudioTrack.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace audio_test {

class AudioControllerFixture : public ::testing::Test {
protected:
    // Shared by the world's step and StepSeconds, which keeps seconds and step counts in
    // agreement.
    static constexpr double FRAME = 1.0 / 60.0;

    // Declared before the world, so it is set up first and torn down last.
    TestDataDir data;
    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = FRAME, .headless = true}};
    // Null until Build has run. The world owns the object behind it.
    freefall::AudioController* controller = nullptr;
    engine::SceneObject* sfxParent = nullptr;

    static std::shared_ptr<engine::AudioClip> Tone(const std::string& name, double seconds = 1.0) {
        return engine::AudioClip::Sine(name, 440.0f, seconds, 0.5f, 8000);
    }

    // The object sleeps while its components are added, so they wake with the track type and
    // play-on-awake already set. Its own active flag is then put back, but an inactive parent
    // still keeps it asleep.
    static void AddTrack(engine::World& world, engine::SceneObject& parent, const std::string& name,
                         freefall::TrackType type) {
        engine::SceneObject& object = world.CreateObject(name, &parent);
        const bool active = object.ActiveSelf();
        object.SetActive(false);
        object.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
        object.AddComponent<freefall::AudioTrack>()._trackType = type;
        object.SetActive(active);
    }

    engine::SceneObject& MakeTemplate(const std::string& name, float spatialBlend) {
        engine::SceneObject& effect = world.CreateTemplate(name);
        auto& source = effect.AddComponent<engine::AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetSpatialBlend(spatialBlend);
        effect.AddComponent<freefall::AudioSfx>();
        return effect;
    }

    // Authors the controller through `author` before it is created.
    template <class Author>
    freefall::AudioController& Build(int musicTracks, int ambientTracks, Author author) {
        engine::SceneObject& root = world.CreateObject("Audio");
        // Keeps the controller from waking before its tracks, templates and authored values are in
        // place.
        root.SetActive(false);
        for (int i = 0; i < musicTracks; ++i)
            AddTrack(world, root, fmt::format("Music{0}", i), freefall::TrackType::Music);
        for (int i = 0; i < ambientTracks; ++i) {
            AddTrack(world, root, fmt::format("Ambient{0}", i), freefall::TrackType::Ambient);
        }
        sfxParent = &world.CreateObject("Effects");
        auto& audio = root.AddComponent<freefall::AudioController>();
        audio._sfxParent = sfxParent;
        audio._sfx2DTemplate = &MakeTemplate("Sfx2D", 0.0f);
        audio._sfx3DTemplate = &MakeTemplate("Sfx3D", 1.0f);
        author(audio);
        // The controller wakes here and can gather the tracks below it.
        root.SetActive(true);
        controller = &audio;
        return audio;
    }
    freefall::AudioController& Build(int musicTracks = 2, int ambientTracks = 2) {
        return Build(musicTracks, ambientTracks, [](freefall::AudioController&) {});
    }

    // The name must belong to an existing track object, since both lookups are dereferenced
    // unchecked.
    freefall::AudioTrack& Track(const std::string& name) const {
        return *world.Find(name)->GetComponent<freefall::AudioTrack>();
    }
    static engine::AudioSource& SourceOf(const freefall::AudioTrack& track) { return *track.Source(); }

    // Adding 0.5 rounds to the nearest step instead of cutting off: 1.1 seconds gives 66 steps
    // even if the division lands just below 66.
    void StepSeconds(double seconds) { world.StepFixed(static_cast<int>(seconds / FRAME + 0.5)); }
};

}  // namespace audio_test
