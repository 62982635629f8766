/*
 * Supplies the steps the audio tests share. A test makes assets with Sound, wraps them with Entry
 * and hands the entries to Start, which creates the manager and sets the pointer that PoolOf
 * reads, so Start has to come before PoolOf. StepSeconds then lets simulated time pass in whole
 * fixed frames.
 */
#pragma once
// A headless world with generated clips and sound assets, and a sound manager built
// from channel entries the test chooses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioData.h"
#include "audio/AudioManager.h"
#include "audio/AudioObject.h"
#include "audio/ChannelData.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"

namespace audio_test {

class AudioFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = FRAME, .headless = true}};
    // Null until Start runs. The component belongs to an object in the world, so the fixture does
    // not delete it.
    VelmoraTools::AudioManager* manager = nullptr;

    static std::shared_ptr<engine::AudioClip> Tone(const std::string& name, double seconds = 1.0,
                                                   float frequency = 440.0f) {
        return engine::AudioClip::Sine(name, frequency, seconds, 0.5f, 8000);
    }

    // Each call makes a new asset with a new clip, so two calls with the same name give two
    // distinct assets.
    static std::shared_ptr<VelmoraTools::AudioData> Sound(
        const std::string& name, VelmoraTools::Channels channel = VelmoraTools::Channels::SFX,
        double seconds = 1.0) {
        auto data = std::make_shared<VelmoraTools::AudioData>(name);
        data->audioClip = Tone(name, seconds);
        data->channel = channel;
        return data;
    }

    // No channel is set here; the manager tests expect a pool to take the channel of its sounds.
    static VelmoraTools::ChannelData Entry(const std::string& name, int maxAudioSources,
                                           std::vector<std::shared_ptr<VelmoraTools::AudioData>> sounds,
                                           bool canOverride = true) {
        VelmoraTools::ChannelData entry;
        entry.name = name;
        entry.maxAudioSources = maxAudioSources;
        entry.canOverride = canOverride;
        entry.audioDataList = std::move(sounds);
        return entry;
    }

    // Meant for one call per test: a second manager in the same world builds no pools, yet the
    // pointer would then refer to it.
    VelmoraTools::AudioManager& Start(std::vector<VelmoraTools::ChannelData> entries,
                                      float globalVolume = 1.0f) {
        engine::SceneObject& object = world.CreateObject("Audio");
        manager = &object.AddComponent<VelmoraTools::AudioManager>(std::move(entries), globalVolume);
        return *manager;
    }

    // The players of the first pool of `channel`, in queue order (next to be used first).
    std::vector<VelmoraTools::AudioObject*> PoolOf(VelmoraTools::Channels channel) const {
        // This is a copy of the order at the time of the call. Later plays rotate the queue but
        // not this vector, so a copy taken before any Play keeps the creation order. It is empty
        // if no pool has the channel.
        std::vector<VelmoraTools::AudioObject*> players;
        for (const auto& pool : manager->Pools()) {
            if (pool.channel != channel) continue;
            for (size_t index = 0; index < pool.audioObjects.Count(); ++index) {
                players.push_back(pool.audioObjects[index].Get());
            }
            break;
        }
        return players;
    }

    // A player object of the test's own, outside the pools.
    VelmoraTools::AudioObject& LoosePlayer(const std::string& name) {
        return world.CreateObject(name).AddComponent<VelmoraTools::AudioObject>();
    }

    // Adding 0.5 rounds to the nearest frame, so 0.1 seconds is 6 frames even if the division
    // comes out slightly below 6.
    void StepSeconds(double seconds) { world.StepFixed(static_cast<int>(seconds / FRAME + 0.5)); }
};

}  // namespace audio_test
