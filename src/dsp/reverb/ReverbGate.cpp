/*
 * Noise gate run sample by sample. process tracks the peak of the two key channels with an
 * envelope that rises fast and falls slowly. nextGain steps a closed, holding, releasing state
 * machine on whether that envelope exceeds the threshold, and returns the gain applied to the
 * output.
 */
#include "dsp/reverb/ReverbGate.h"

#include <algorithm>
#include <cmath>

namespace velvra
{
namespace
{
constexpr float kOpenThreshold = 0.01f;
constexpr float kAttack = 0.6f;   // envelope step towards a rising peak, per sample
constexpr float kFall = 0.002f;   // envelope step towards a falling peak, per sample
constexpr double kReleaseSeconds = 0.006;
constexpr int kShortestRelease = 32;
} // namespace

void ReverbGate::prepare (double sampleRate) noexcept
{
    // At 44100 Hz this is int(264.6) = 264 samples; any result below 33 becomes 32.
    releaseLength = static_cast<int> (kReleaseSeconds * sampleRate);
    if (releaseLength < kShortestRelease + 1)
        releaseLength = kShortestRelease;

    reset();
}

void ReverbGate::reset() noexcept
{
    mode = Mode::closed;
    counter = 0;
    envelope = 0.0f;
}

void ReverbGate::open() noexcept
{
    mode = Mode::holding;
}

int ReverbGate::holdSamples (float decaySeconds, double sampleRate) noexcept
{
    const float d = std::clamp (decaySeconds, 0.1f, 20.0f);
    // Piecewise linear. For example, 0.55 s of decay gives 0.45 × 0.55 / 0.9 + 0.05 = 0.325 s, and
    // any decay above 8 s holds at 1.5 s.
    const float seconds = d < 1.0f ? (d - 0.1f) * 0.55f / 0.9f + 0.05f
                                   : (std::min (d, 8.0f) - 1.0f) * 0.9f / 7.0f + 0.6f;
    return std::max (1, static_cast<int> (static_cast<double> (seconds) * sampleRate));
}

float ReverbGate::nextGain (bool keyOpen, int holdLength) noexcept
{
    switch (mode)
    {
        case Mode::closed:
            if (! keyOpen)
                return 0.0f;

            mode = Mode::holding;
            counter = 0;
            return 1.0f;

        case Mode::holding:
            // A present key restarts the hold count, so the hold time runs from the last sample
            // the key was above the threshold.
            if (keyOpen || ++counter < holdLength)
            {
                if (keyOpen)
                    counter = 0;
                return 1.0f;
            }

            mode = Mode::releasing;
            counter = 0;
            return 1.0f;

        case Mode::releasing:
            // A key during the release jumps straight back to full gain, without a fade in.
            if (keyOpen)
            {
                mode = Mode::holding;
                counter = 0;
                return 1.0f;
            }

            if (++counter < releaseLength)
                return 1.0f - static_cast<float> (counter) / static_cast<float> (releaseLength);

            mode = Mode::closed;
            counter = 0;
            return 0.0f;
    }

    return 1.0f;
}

void ReverbGate::process (const float* keyLeft, const float* keyRight, float* left, float* right, int numSamples,
                          int holdLength) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float peak = std::max (std::abs (keyLeft[i]), std::abs (keyRight[i]));
        envelope += (peak - envelope) * (peak > envelope ? kAttack : kFall);

        const float gain = nextGain (envelope > kOpenThreshold, holdLength);
        left[i] *= gain;
        right[i] *= gain;
    }
}
} // namespace velvra
