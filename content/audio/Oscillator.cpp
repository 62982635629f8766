/*
 * Sets up an oscillator, keeping only the fractional part of the start phase (-0.25 becomes 0.75)
 * and raising rates below 1 to 1.
 */
#include "content/audio/Oscillator.h"

namespace freefall::synth {

Oscillator::Oscillator(Waveform waveform, int sampleRate, double startPhase)
    : m_waveform(waveform),
      m_inverseRate(1.0 / std::max(sampleRate, 1)),
      m_phase(startPhase - std::floor(startPhase)) {}

void Oscillator::SetPulseWidth(float width) {
    m_pulseWidth = std::clamp(width, 0.05f, 0.95f);
}

}  // namespace freefall::synth
