/*
 * Makes clips by decoding an ogg file or by computing samples, and passes each result through
 * FromSamples, which checks the layout and limits the sample values before the private constructor
 * runs. Failures it detects are logged and come back as null. ApplyFade is the exception to this
 * path: it changes a finished clip in place, so whoever shares the clip gets the faded samples.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/Log.h"

// Debian's libstb holds the compiled decoder; only its declarations are wanted here.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

namespace {
// Rounds to the nearest frame: 0.5 s at 44100 Hz gives 22050. Zero, negative and NaN lengths fail
// the comparison and give 0.
size_t FramesFor(double seconds, int sampleRate) {
    return seconds > 0.0 ? static_cast<size_t>(std::llround(seconds * sampleRate)) : 0;
}

const char* VorbisErrorText(int error) {
    switch (error) {
        case VORBIS_outofmem:
            return "out of memory";
        case VORBIS_unexpected_eof:
            return "the file ends too early";
        case VORBIS_invalid_setup:
        case VORBIS_invalid_first_page:
        case VORBIS_invalid_stream:
        case VORBIS_missing_capture_pattern:
        case VORBIS_invalid_stream_structure_version:
            return "not an ogg vorbis stream";
        case VORBIS_invalid_api_mixing:
        case VORBIS_feature_not_supported:
        case VORBIS_ogg_skeleton_not_supported:
            return "unsupported ogg vorbis feature";
        case VORBIS_file_open_failure:
            return "the file cannot be opened";
        default:
            return "the stream is damaged";
    }
}
}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : m_name(std::move(name)),
      m_channels(channels),
      m_sampleRate(sampleRate),
      m_samples(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<float> samples) {
    if (channels != 1 && channels != 2) {
        Log::Error("AudioClip '{0}': {1} channels are not supported (1 or 2)", name, channels);
        return nullptr;
    }
    if (sampleRate <= 0) {
        Log::Error("AudioClip '{0}': sample rate {1} is not positive", name, sampleRate);
        return nullptr;
    }
    // The channel check has to come first, as it rules out a division by zero here. Three samples
    // in stereo are refused for the half frame left over; an empty vector passes and makes a clip
    // of length 0.
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("AudioClip '{0}': {1} samples do not make whole frames of {2} channels", name,
                   samples.size(), channels);
        return nullptr;
    }
    // NaN and infinity become silence, and values out of range are cut, so 1.5 turns into 1.
    for (float& sample : samples) sample = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), channels, sampleRate, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::LoadOgg(const std::string& path) {
    std::error_code ignored;
    // With an error code argument the check returns false on a file system error instead of
    // throwing, so such a path ends in the same log line.
    if (!std::filesystem::is_regular_file(path, ignored)) {
        Log::Error("AudioClip: cannot load '{0}': no such file", path);
        return nullptr;
    }
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
    if (vorbis == nullptr) {
        Log::Error("AudioClip: cannot load '{0}': {1}", path, VorbisErrorText(error));
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const int channels = std::min(info.channels, 2);  // extra channels are dropped
    std::vector<float> samples;
    // The total counts frames, hence the factor for channels. It only sizes the reservation; the
    // loop below reads until the decoder has no more, even when the total is 0.
    if (const unsigned int total = stb_vorbis_stream_length_in_samples(vorbis); total > 0) {
        samples.reserve(static_cast<size_t>(total) * channels);
    }
    std::vector<float> chunk(4096 * static_cast<size_t>(channels));
    for (;;) {
        // The call takes the buffer size in floats but returns frames per channel: a stereo buffer
        // of 8192 floats yields at most 4096 frames.
        const int frames = stb_vorbis_get_samples_float_interleaved(vorbis, channels, chunk.data(),
                                                                    static_cast<int>(chunk.size()));
        if (frames <= 0) break;
        samples.insert(samples.end(), chunk.begin(),
                       chunk.begin() + static_cast<ptrdiff_t>(frames) * channels);
    }
    // Has to be read before the close frees the decoder. The error is used only when nothing was
    // decoded; otherwise the samples gathered so far become the clip.
    const int decodeError = stb_vorbis_get_error(vorbis);
    stb_vorbis_close(vorbis);
    if (samples.empty()) {
        Log::Error("AudioClip: cannot load '{0}': {1}", path,
                   decodeError != VORBIS__no_error ? VorbisErrorText(decodeError) : "no audio in the stream");
        return nullptr;
    }
    // The clip is named after the file without folder and extension: "sounds/door.ogg" becomes
    // "door".
    const std::string name = std::filesystem::path(path).stem().string();
    return FromSamples(name, channels, static_cast<int>(info.sample_rate), std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::Sine(std::string name, float frequency, double seconds, float amplitude,
                                           int sampleRate) {
    // Leaves before any sample is made, since a negative rate would become a huge frame count in
    // FramesFor. FromSamples logs the bad rate and returns null.
    if (sampleRate <= 0) return FromSamples(std::move(name), 1, sampleRate, {});
    std::vector<float> samples(FramesFor(seconds, sampleRate));
    // Phase step per frame in radians: 441 Hz at a rate of 44100 is a hundredth of a turn, so one
    // period takes 100 frames.
    const double step = 2.0 * std::numbers::pi * frequency / sampleRate;
    for (size_t i = 0; i < samples.size(); ++i) {
        // The phase comes from the index rather than a running sum, so rounding errors do not
        // build up over a long clip.
        samples[i] = amplitude * static_cast<float>(std::sin(step * static_cast<double>(i)));
    }
    return FromSamples(std::move(name), 1, sampleRate, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::Noise(std::string name, double seconds, uint32_t seed, float amplitude,
                                            int sampleRate) {
    if (sampleRate <= 0) return FromSamples(std::move(name), 1, sampleRate, {});
    std::vector<float> samples(FramesFor(seconds, sampleRate));
    // Xorshift can never leave a state of 0, and each sample would then be -amplitude, so seed 0
    // is swapped for a fixed non-zero one.
    uint32_t state = seed != 0 ? seed : 0x9E3779B9u;
    for (float& sample : samples) {
        // xorshift32: fast, and the same noise for the same seed everywhere.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        sample = amplitude * (static_cast<float>(state) / 4294967295.0f * 2.0f - 1.0f);
    }
    return FromSamples(std::move(name), 1, sampleRate, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, double seconds, int sampleRate) {
    if (sampleRate <= 0) return FromSamples(std::move(name), 1, sampleRate, {});
    return FromSamples(std::move(name), 1, sampleRate,
                       std::vector<float>(FramesFor(seconds, sampleRate), 0.0f));
}

void AudioClip::ApplyFade(double seconds) {
    const size_t frames = FrameCount();
    // Capped at half the clip so the two fades cannot overlap: a clip of 10 frames fades at most 5
    // at each end.
    const size_t fadeFrames = std::min(FramesFor(seconds, m_sampleRate), frames / 2);
    if (fadeFrames == 0) return;
    for (size_t i = 0; i < fadeFrames; ++i) {
        // With 4 fade frames the gain runs 0, 0.25, 0.5, 0.75 inwards from both ends, so the
        // outermost frames are silent. A second call multiplies the gains again.
        const float gain = static_cast<float>(i) / static_cast<float>(fadeFrames);
        for (int c = 0; c < m_channels; ++c) {
            m_samples[i * m_channels + c] *= gain;
            m_samples[(frames - 1 - i) * m_channels + c] *= gain;
        }
    }
}

}  // namespace engine
