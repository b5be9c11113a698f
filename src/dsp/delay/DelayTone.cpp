/*
 * Implements the delay-bus tone tilt. updateDelayTone turns a tone value into three filters: a
 * one-pole low-pass coefficient, a high-shelf biquad and a one-pole high-pass coefficient.
 * applyDelayTone runs up to two channels through those filters in place, keeping per-channel
 * memories. prepare resets the cached tone so that the next update always recomputes.
 */
#include "dsp/delay/DelayTone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velvra
{
float DelayTone::curve (float position) noexcept
{
    // Interpolates linearly in the 11-entry table. Clamping i to 9 lets position 10 read entries 9
    // and 10 with fraction 1, giving 1.0. Example: 2.5 gives 0.34 + 0.14 × 0.5 = 0.41.
    const int i = std::clamp (static_cast<int> (position), 0, 9);
    const auto lower = kToneLUT[static_cast<size_t> (i)], upper = kToneLUT[static_cast<size_t> (i) + 1];
    return lower + (upper - lower) * (position - static_cast<float> (i));
}

void DelayTone::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    tone = kUnsetTone;
    coefficientsReady = false;
    channels = {};
}

void DelayTone::updateDelayTone (float newTone, double newSampleRate) noexcept
{
    if (coefficientsReady && juce::exactlyEqual (newTone, tone))
        return;

    tone = newTone;
    sampleRate = newSampleRate;
    coefficientsReady = true;

    const double twoPiOverSr = 2.0 * std::numbers::pi / sampleRate;
    const float v = curve (10.0f * std::min (std::abs (tone), 1.0f));

    // Only a negative tone lowers the cutoff: tone −1 gives v = 1, so the cutoff is 20000 − 19700
    // = 300 Hz.
    const double lowPassCutoff = tone < 0.0f ? 20000.0 - 19700.0 * v : 20000.0;
    lowPassCoeff = static_cast<float> (1.0 - std::exp (-twoPiOverSr * lowPassCutoff));

    shelf = cookbook::highShelf (8000.0, tone > 0.0f ? 5.0 * v : 0.0, sampleRate);

    if (tone > 0.5f)
    {
        // The upper half of the range is rescaled to positions 0..10: tone 0.75 maps to position
        // 5, curve 0.70, cutoff 700 Hz.
        const double highPassCutoff = 1000.0 * curve (10.0f * std::min (1.0f, 2.0f * (tone - 0.5f)));
        highPassCoeff = static_cast<float> (std::clamp (1.0 - twoPiOverSr * highPassCutoff, 0.0, 0.9999));
    }
}

void DelayTone::applyDelayTone (juce::AudioBuffer<float>& bus) noexcept
{
    if (! coefficientsReady || juce::exactlyEqual (tone, 0.0f))
        return;

    const bool highPassOn = tone > 0.5f;
    const int numChannels = std::min (bus.getNumChannels(), kNumChannels);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& state = channels[static_cast<size_t> (ch)];
        float* samples = bus.getWritePointer (ch);

        for (int n = 0; n < bus.getNumSamples(); ++n)
        {
            // The tiny constant keeps the filter memory from decaying into denormals.
            const float lp = lowPassCoeff * samples[n] + (1.0f - lowPassCoeff) * state.lowPass + 1.0e-25f;
            state.lowPass = lp;
            const float y = processBiquad (shelf, state.shelf, lp);

            if (highPassOn)
            {
                const float out = y - state.highPassX1 + highPassCoeff * state.highPassY1;
                state.highPassX1 = y + 1.0e-25f;
                state.highPassY1 = out + 1.0e-25f;
                samples[n] = out;
            }
            else
            {
                samples[n] = y;
            }
        }
    }
}
} // namespace velvra
