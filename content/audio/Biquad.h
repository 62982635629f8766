#pragma once
// A second-order filter (low-pass, high-pass, band-pass) in the usual cookbook form.
// Retuning keeps the state, so a cutoff can sweep while sound runs through it.
namespace freefall::synth {

enum class FilterKind { LowPass, HighPass, BandPass };

class Biquad {
public:
    Biquad() = default;
    Biquad(FilterKind kind, float frequency, float q, int sampleRate = 44100);

    // The cutoff is kept between 10 Hz and just under half the sample rate.
    void Set(FilterKind kind, float frequency, float q, int sampleRate = 44100);
    float Process(float x) {
        const float y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }
    void Reset() { m_x1 = m_x2 = m_y1 = m_y2 = 0.0f; }

private:
    float m_b0 = 1.0f, m_b1 = 0.0f, m_b2 = 0.0f, m_a1 = 0.0f, m_a2 = 0.0f;
    float m_x1 = 0.0f, m_x2 = 0.0f, m_y1 = 0.0f, m_y2 = 0.0f;
};

}  // namespace freefall::synth
