/*
 * Turns a filter kind, frequency, Q and sample rate into five second-order filter coefficients.
 * The constructor goes through Set, which writes only those coefficients, so the same call also
 * retunes an existing filter.
 */
#include "content/audio/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace freefall::synth {

Biquad::Biquad(FilterKind kind, float frequency, float q, int sampleRate) {
    Set(kind, frequency, q, sampleRate);
}

void Biquad::Set(FilterKind kind, float frequency, float q, int sampleRate) {
    const double rate = std::max(sampleRate, 1);
    // At 48000 Hz the ceiling is 23520 Hz, which keeps w just under pi, where the sine in alpha
    // would reach zero.
    const double f = std::clamp(static_cast<double>(frequency), 10.0, rate * 0.49);
    const double w = 2.0 * std::numbers::pi * f / rate;
    const double cosw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * std::max(static_cast<double>(q), 0.05));
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    switch (kind) {
        case FilterKind::LowPass:
            b0 = (1.0 - cosw) * 0.5;
            b1 = 1.0 - cosw;
            b2 = b0;
            break;
        case FilterKind::HighPass:
            b0 = (1.0 + cosw) * 0.5;
            b1 = -(1.0 + cosw);
            b2 = b0;
            break;
        case FilterKind::BandPass:  // peak gain 1 at the centre
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
    }
    // Dividing everything by a0 makes the leading feedback coefficient 1, so it needs no field.
    const double a0 = 1.0 + alpha;
    m_b0 = static_cast<float>(b0 / a0);
    m_b1 = static_cast<float>(b1 / a0);
    m_b2 = static_cast<float>(b2 / a0);
    m_a1 = static_cast<float>(-2.0 * cosw / a0);
    m_a2 = static_cast<float>((1.0 - alpha) / a0);
}

}  // namespace freefall::synth
