#pragma once
// Decoded sound: interleaved float samples in -1..1 with a channel count and a
// sample rate. Made in code (generators for content) or read from an ogg file.
// Clips are shared between sources through shared_ptr.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Null, with one error line, when the layout is not usable (channels 1 or 2,
    // a positive rate, whole frames).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<float> samples);
    // Null, with one error line naming the file and the problem, for a missing or bad file.
    static std::shared_ptr<AudioClip> LoadOgg(const std::string& path);

    // Generators for content made in code. Mono.
    static std::shared_ptr<AudioClip> Sine(std::string name, float frequency, double seconds,
                                           float amplitude = 0.5f, int sampleRate = 44100);
    // White noise from its own generator, so content does not disturb the game's random stream.
    static std::shared_ptr<AudioClip> Noise(std::string name, double seconds, uint32_t seed,
                                            float amplitude = 0.5f, int sampleRate = 44100);
    static std::shared_ptr<AudioClip> Silence(std::string name, double seconds, int sampleRate = 44100);

    const std::string& Name() const { return m_name; }
    int Channels() const { return m_channels; }
    int SampleRate() const { return m_sampleRate; }
    const std::vector<float>& Samples() const { return m_samples; }
    size_t FrameCount() const { return m_samples.size() / static_cast<size_t>(m_channels); }
    // Seconds at pitch 1.
    double Length() const { return static_cast<double>(FrameCount()) / m_sampleRate; }

    // Shapes the first and last `seconds` linearly so generated sounds do not click.
    void ApplyFade(double seconds);

private:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

    std::string m_name;
    int m_channels = 1;
    int m_sampleRate = 44100;
    std::vector<float> m_samples;
};

}  // namespace engine
