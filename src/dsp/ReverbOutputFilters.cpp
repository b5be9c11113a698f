/*
 * Applies an optional second-order high-pass and low-pass, each with α = sin ω/√2 (Q ≈ 0.707), in
 * place to a left and a right block. process bypasses a section at its off threshold and clamps
 * the cutoff. It redesigns the section only when the cutoff moved, then runs each channel with its
 * own memories. prepare stores the rate and forces a redesign; reset clears only the memories.
 */
#include "dsp/ReverbOutputFilters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velvra
{
namespace
{
// A low cut at 21 Hz or below, or a high cut at 19999 Hz or above, skips that section. Its
// memories then stay as they were until it is enabled again.
constexpr float kHighPassOffAtOrBelow = 21.0f;  // Hz
constexpr float kLowPassOffAtOrAbove = 19999.0f; // Hz
constexpr float kDenormalGuard = 1.0e-25f;       // added to the stored output
} // namespace

void ReverbOutputFilters::prepare (double newSampleRate) noexcept
{
    sampleRate = static_cast<float> (newSampleRate);
    // −1 never equals a clamped cutoff, so the first process designs both sections.
    highPass.designedFor = -1.0f;
    lowPass.designedFor = -1.0f;
    reset();
}

void ReverbOutputFilters::reset() noexcept
{
    highPass.memories = {};
    lowPass.memories = {};
}

// Cookbook high- or low-pass with α = sin ω / √2, computed in single precision.
void ReverbOutputFilters::Section::design (float cutoffHz, float rate, bool isHighPass) noexcept
{
    const float omega = 2.0f * std::numbers::pi_v<float> * cutoffHz / rate;
    const float cosine = std::cos (omega);
    const float alpha = std::sin (omega) / std::numbers::sqrt2_v<float>;
    const float a0 = 1.0f + alpha;

    const float edge = isHighPass ? (1.0f + cosine) / 2.0f : (1.0f - cosine) / 2.0f;
    b0 = edge / a0;
    b1 = (isHighPass ? -(1.0f + cosine) : 1.0f - cosine) / a0;
    b2 = b0;
    a1 = -2.0f * cosine / a0;
    a2 = (1.0f - alpha) / a0;
    designedFor = cutoffHz;
}

void ReverbOutputFilters::Section::run (float* samples, int numSamples, Memory& m) const noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float x = samples[i];
        const float y = b0 * x + b1 * m.x1 + b2 * m.x2 - a1 * m.y1 - a2 * m.y2;
        m.x2 = m.x1;
        m.x1 = x;
        m.y2 = m.y1;
        // The guard enters only the stored output, which keeps the recursion out of denormals
        // without offsetting the output.
        m.y1 = y + kDenormalGuard;
        samples[i] = y;
    }
}

void ReverbOutputFilters::process (float* left, float* right, int numSamples, float lowCutHz, float highCutHz) noexcept
{
    if (lowCutHz > kHighPassOffAtOrBelow)
    {
        const float cutoff = std::clamp (lowCutHz, 20.0f, 2000.0f);
        if (std::abs (cutoff - highPass.designedFor) > 0.0f)
            highPass.design (cutoff, sampleRate, true);

        highPass.run (left, numSamples, highPass.memories[0]);
        highPass.run (right, numSamples, highPass.memories[1]);
    }

    if (highCutHz < kLowPassOffAtOrAbove)
    {
        const float cutoff = std::clamp (highCutHz, 500.0f, 20000.0f);
        if (std::abs (cutoff - lowPass.designedFor) > 0.0f)
            lowPass.design (cutoff, sampleRate, false);

        lowPass.run (left, numSamples, lowPass.memories[0]);
        lowPass.run (right, numSamples, lowPass.memories[1]);
    }
}
} // namespace velvra
