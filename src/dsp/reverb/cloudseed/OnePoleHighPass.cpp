/*
 * Builds a high-pass by subtracting an inner one-pole low-pass at the same cutoff from each input
 * sample.
 */
#include "OnePoleHighPass.h"

namespace AudioLib
{
OnePoleHighPass::OnePoleHighPass (double sampleRate, double cutoffHz) noexcept
    : lowPass (sampleRate, cutoffHz)
{
}

void OnePoleHighPass::Process (const double* input, double* output, int numSamples) noexcept
{
    // Each input sample is read before its output slot is written, so the arrays may be the same.
    for (int i = 0; i < numSamples; ++i)
        output[i] = input[i] - lowPass.ProcessSample (input[i]);
}
} // namespace AudioLib
