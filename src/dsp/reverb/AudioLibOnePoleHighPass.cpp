/*
 * Builds a one-pole high-pass by subtracting an internal one-pole low-pass, at the same cutoff,
 * from each input sample.
 */
#include "AudioLibOnePoleHighPass.h"

namespace AudioLib
{
OnePoleHighPass::OnePoleHighPass (double sampleRate, double cutoffHz) noexcept
    : lowPass (sampleRate, cutoffHz)
{
}

void OnePoleHighPass::Process (const double* input, double* output, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const double x = input[i];
        double lp = 0.0;
        // The low-pass runs one sample at a time, so each difference pairs an input with its own
        // low-passed value.
        lowPass.Process (&x, &lp, 1);
        output[i] = x - lp;
    }
}
} // namespace AudioLib
