#include "AudioLibOnePoleLowPass.h"

#include <cmath>
#include <numbers>

namespace AudioLib
{
OnePoleLowPass::OnePoleLowPass (double rate, double cutoffHz) noexcept
    : sampleRate (rate)
{
    SetCutoff (cutoffHz);
}

void OnePoleLowPass::SetCutoff (double hz) noexcept
{
    const double cutoff = hz >= sampleRate / 2.0 ? 0.499 * sampleRate : hz;

    const double n = 2.0 - std::cos (2.0 * std::numbers::pi * cutoff / sampleRate);
    a1 = n - std::sqrt (n * n - 1.0);
    b0 = 1.0 - a1;
}

void OnePoleLowPass::Process (const double* input, double* output, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const double x = input[i];

        // The settling test compares the magnitude: a negative memory must decay like a
        // positive one instead of jumping to 0 the moment the input turns silent.
        if (std::fpclassify (x) == FP_ZERO && std::abs (memory) < 1e-12)
            memory = 0.0;
        else
            memory = b0 * x + a1 * memory;

        output[i] = memory;
    }
}
} // namespace AudioLib
