#include "content/audio/GameSounds.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "content/audio/Signal.h"
#include "content/audio/SoundRecipes.h"
#include "engine/Log.h"

namespace freefall {

namespace {
// Short effects are levelled to the same strength at their loudest moment; the wind sits lower
// so it carries under everything else.
constexpr float EFFECT_RMS = 0.22f;
constexpr float WIND_RMS = 0.16f;
constexpr float PEAK_CEILING = 0.9f;
constexpr double EDGE_FADE_SECONDS = 0.002;

const synth::SoundRecipe* Find(std::string_view name) {
    for (const synth::SoundRecipe& recipe : synth::SoundRecipes())
        if (recipe.name == name) return &recipe;
    return nullptr;
}
}  // namespace

GameSounds& GameSounds::Shared() {
    static GameSounds sounds;
    return sounds;
}

std::vector<std::string_view> GameSounds::Names() {
    std::vector<std::string_view> names;
    for (const synth::SoundRecipe& recipe : synth::SoundRecipes()) names.push_back(recipe.name);
    return names;
}

bool GameSounds::Loops(std::string_view name) {
    const synth::SoundRecipe* recipe = Find(name);
    return recipe != nullptr && recipe->loops;
}

std::shared_ptr<engine::AudioClip> GameSounds::Make(std::string_view name) {
    const synth::SoundRecipe* recipe = Find(name);
    if (recipe == nullptr) {
        engine::Log::Error("GameSounds: there is no sound named '{0}'", name);
        return nullptr;
    }
    std::vector<float> samples;
    recipe->render(samples);
    if (!recipe->music) {
        synth::RemoveMean(samples, recipe->channels);
        synth::NormaliseLoudness(samples, recipe->channels, recipe->loops ? WIND_RMS : EFFECT_RMS,
                                 PEAK_CEILING);
    }
    std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::FromSamples(
        std::string(name), recipe->channels, synth::SAMPLE_RATE, std::move(samples));
    // A fade on a loop would put a dip at its seam; one-shots get one so they never click.
    if (clip && !recipe->loops) clip->ApplyFade(EDGE_FADE_SECONDS);
    return clip;
}

std::shared_ptr<engine::AudioClip> GameSounds::Get(std::string_view name) {
    {
        std::lock_guard lock(m_mutex);
        if (auto found = m_clips.find(name); found != m_clips.end()) return found->second;
    }
    std::shared_ptr<engine::AudioClip> clip = Make(name);
    if (!clip) return nullptr;
    std::lock_guard lock(m_mutex);
    // Another thread may have made it meanwhile; the first one in is the one everybody shares.
    return m_clips.try_emplace(std::string(name), std::move(clip)).first->second;
}

void GameSounds::GenerateAll() {
    // The music takes longest by far, so it starts first and the short sounds fill in around it.
    std::vector<std::string_view> names;
    for (const synth::SoundRecipe& recipe : synth::SoundRecipes())
        if (recipe.music) names.push_back(recipe.name);
    for (const synth::SoundRecipe& recipe : synth::SoundRecipes())
        if (!recipe.music) names.push_back(recipe.name);
    std::atomic<size_t> next{0};
    const auto work = [this, &names, &next] {
        for (size_t i = next++; i < names.size(); i = next++) Get(names[i]);
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& thread : pool) thread.join();
}

}  // namespace freefall
