/*
 * Widens a stereo buffer by adding the mono sum, pitched slightly up, to the left channel and,
 * pitched slightly down, to the right. prepare sizes a power-of-two ring and a 50 ms window.
 * process writes each mono sum to the ring, and readVoice reads each voice through two crossfaded
 * heads whose delays sweep with a phase. The phases and the write position persist across blocks.
 */
#include "dsp/MicroshiftWidener.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velvra
{
void MicroshiftWidener::prepare (double newSampleRate)
{
    // At 48 kHz, 0.25 s is 12000 samples, rounded up to 16384, so mask 16383 wraps indices with a
    // bitwise and.
    const int size = juce::nextPowerOfTwo (static_cast<int> (0.25 * newSampleRate));
    ring.assign (static_cast<size_t> (size), 0.0f);
    mask = size - 1;
    writeIndex = 0;
    sampleRate = static_cast<float> (newSampleRate);
    window = 0.05f * sampleRate;
    baseDelay = 0.04f * sampleRate;
    phaseUp = 0.0f;
    phaseDown = 0.25f;
}

// One voice: two read heads at phases q and q ± 0.5. A rising voice's delay shrinks with its
// phase (it reads faster than real time, pitched up); a falling voice's delay grows.
float MicroshiftWidener::readVoice (float phase, float voiceDelay, float slope, bool rising) const noexcept
{
    const int size = mask + 1;
    // Hann weights at q and q + 0.5 sum to 1, so the voice's gain stays constant while each head
    // jumps back, at zero weight, as its phase wraps.
    const float phases[] = { phase, phase < 0.5f ? phase + 0.5f : phase - 0.5f };
    float sum = 0.0f;

    for (float q : phases)
    {
        const float sweep = q * slope * window;
        const float position = static_cast<float> (writeIndex) - (rising ? voiceDelay - sweep : voiceDelay + sweep);
        const float floorPosition = std::floor (position);
        const int k = static_cast<int> (floorPosition);
        const float a = ring[static_cast<size_t> ((k + size) & mask)];
        const float b = ring[static_cast<size_t> ((k + 1 + size) & mask)];
        const float value = a + (b - a) * (position - floorPosition);
        const float weight = 0.5f - 0.5f * std::cos (2.0f * std::numbers::pi_v<float> * q);
        sum += value * weight;
    }

    return sum;
}

void MicroshiftWidener::process (juce::AudioBuffer<float>& buffer, float amount) noexcept
{
    if (buffer.getNumChannels() < 2 || ring.empty())
        return;

    const float d = std::clamp (amount, 0.0f, 1.0f);
    if (d <= 0.0f)
        return;

    // At d = 1 the ratio is 20 cents, about 1.0116. With the 2400-sample window at 48 kHz, the
    // rising delay sweeps about 28 samples per cycle.
    const float ratio = std::pow (2.0f, d * 20.0f / 1200.0f);
    // At 48 kHz and d = 1, spread is 600 samples, giving delays of 1320 and 2520 around the
    // 1920-sample base.
    const float spread = 25.0f * d * sampleRate * 0.001f * 0.5f;
    const float delayUpBase = baseDelay - spread;
    const float delayDownBase = baseDelay + spread;
    const float slopeUp = ratio - 1.0f;
    const float slopeDown = 1.0f - 1.0f / ratio;
    const float wet = 0.3f * d;
    const float dry = 1.0f - wet;
    const float phaseStep = 1.0f / window;

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        ring[static_cast<size_t> (writeIndex)] = (left[i] + right[i]) * 0.5f;

        const float up = readVoice (phaseUp, delayUpBase, slopeUp, true);
        const float down = readVoice (phaseDown, delayDownBase, slopeDown, false);

        phaseUp += phaseStep;
        if (phaseUp >= 1.0f)
            phaseUp -= 1.0f;
        phaseDown += phaseStep;
        if (phaseDown >= 1.0f)
            phaseDown -= 1.0f;

        left[i] = left[i] * dry + up * wet;
        right[i] = right[i] * dry + down * wet;
        writeIndex = (writeIndex + 1) & mask;
    }
}
} // namespace velvra
