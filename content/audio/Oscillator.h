#pragma once
// A phase-accumulating oscillator. Saw and square are band-limited with a polynomial
// step correction so high notes do not fold back into harsh aliases. Next() is inline:
// it runs once per sample per voice, and the sounds are made at start-up.
#include <algorithm>
#include <cmath>

namespace freefall::synth {

// sin(2π·phase) for a phase in [0, 1), by a refined parabola: within 0.1 %, far cheaper than
// std::sin, and the same on every platform.
inline float SineOfPhase(double phase) {
    const float u = static_cast<float>(phase) - 0.5f;  // sin(2πt) = -sin(2πu)
    float y = -8.0f * u * (1.0f - 2.0f * std::abs(u));
    y = 0.225f * (y * std::abs(y) - y) + y;
    return y;
}

// Smooths the jump of a naive waveform over one sample either side of it.
inline double StepCorrection(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

enum class Waveform { Sine, Triangle, Saw, Square };

class Oscillator {
public:
    explicit Oscillator(Waveform waveform, int sampleRate = 44100, double startPhase = 0.0);

    // One sample at `frequency` Hz, then the phase moves on.
    float Next(float frequency) {
        const double dt = std::clamp(static_cast<double>(frequency) * m_inverseRate, 0.0, 0.5);
        const double t = m_phase;
        double value = 0.0;
        switch (m_waveform) {
            case Waveform::Sine:
                value = SineOfPhase(t);
                break;
            case Waveform::Triangle:
                value = 1.0 - 4.0 * std::abs(t - 0.5);
                break;
            case Waveform::Saw:
                value = 2.0 * t - 1.0 - StepCorrection(t, dt);
                break;
            case Waveform::Square: {
                const double width = m_pulseWidth;
                value = (t < width ? 1.0 : -1.0) + StepCorrection(t, dt);
                double fall = t + 1.0 - width;
                if (fall >= 1.0) fall -= 1.0;
                value -= StepCorrection(fall, dt);
                // A pulse that is not half and half carries a constant offset; take it out.
                value -= 2.0 * width - 1.0;
                break;
            }
        }
        m_phase += dt;
        if (m_phase >= 1.0) m_phase -= 1.0;
        return static_cast<float>(value);
    }

    // Fraction of the period the square spends high (0.05..0.95).
    void SetPulseWidth(float width);
    double Phase() const { return m_phase; }

private:
    Waveform m_waveform;
    double m_inverseRate;
    double m_phase;
    float m_pulseWidth = 0.5f;
};

}  // namespace freefall::synth
