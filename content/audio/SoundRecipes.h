#pragma once
// How each of the game's sounds is made: a name, its layout and a function that renders
// its raw samples. GameSounds finishes and caches what these render.
#include <span>
#include <string_view>
#include <vector>

namespace freefall::synth {

struct SoundRecipe {
    std::string_view name;
    int channels = 1;
    bool loops = false;
    bool music = false;
    // Fills `samples` with interleaved frames of `channels`, at 44.1 kHz.
    void (*render)(std::vector<float>& samples) = nullptr;
};

std::span<const SoundRecipe> SoundRecipes();

}  // namespace freefall::synth
