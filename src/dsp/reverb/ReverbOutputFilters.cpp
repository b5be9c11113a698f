/*
 * Output filtering for the reverb. process designs each biquad section only when its clamped
 * cutoff differs from the one it was last designed for. It then runs the section over both
 * channels in place, the high-pass before the low-pass.
 */
#include "dsp/reverb/ReverbOutputFilters.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velvra
{
namespace
{
constexpr float kHighPassOffAtOrBelow = 21.0f;   // Hz
constexpr float kLowPassOffAtOrAbove = 19999.0f; // Hz
constexpr float kDenormalGuard = 1.0e-25f;       // added to the stored output
constexpr double kButterworthQ = 1.0 / std::numbers::sqrt2;
} // namespace

void ReverbOutputFilters::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    // −1 matches no clamped cutoff, so the first process after prepare redesigns for the new
    // sample rate.
    highPass.designedFor = -1.0f;
    lowPass.designedFor = -1.0f;
    reset();
}

void ReverbOutputFilters::reset() noexcept
{
    highPass.states = {};
    lowPass.states = {};
}

void ReverbOutputFilters::Section::run (float* left, float* right, int numSamples) noexcept
{
    float* channels[] { left, right };

    for (size_t ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
        {
            channels[ch][i] = processBiquad (coefficients, states[ch], channels[ch][i]);
            // The tiny offset on the stored output keeps the recursion from decaying into denormal
            // values during silence.
            states[ch].y1 += kDenormalGuard;
        }
}

void ReverbOutputFilters::process (float* left, float* right, int numSamples, float lowCutHz, float highCutHz) noexcept
{
    // A switched-off section keeps its memory, so switching it back on resumes from the old state.
    if (lowCutHz > kHighPassOffAtOrBelow)
    {
        const float cutoff = std::clamp (lowCutHz, 20.0f, 2000.0f);
        if (! juce::exactlyEqual (cutoff, highPass.designedFor))
        {
            highPass.coefficients = cookbook::highPass (cutoff, kButterworthQ, sampleRate);
            highPass.designedFor = cutoff;
        }

        highPass.run (left, right, numSamples);
    }

    if (highCutHz < kLowPassOffAtOrAbove)
    {
        const float cutoff = std::clamp (highCutHz, 500.0f, 20000.0f);
        if (! juce::exactlyEqual (cutoff, lowPass.designedFor))
        {
            lowPass.coefficients = cookbook::lowPass (cutoff, kButterworthQ, sampleRate);
            lowPass.designedFor = cutoff;
        }

        lowPass.run (left, right, numSamples);
    }
}
} // namespace velvra
