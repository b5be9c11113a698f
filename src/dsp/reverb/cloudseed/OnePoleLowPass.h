// AudioLib::OnePoleLowPass: a 64-bit one-pole low-pass (6 dB/octave, -3 dB at the cutoff).
// A cutoff at or above half the sample rate is stored as 0.499 × sample rate. Fed exact
// zeros, it settles to exactly 0 once its memory is below 1e-12 in magnitude, so a silent
// input never leaves it ringing in the subnormal range.
// Thread: whoever owns it (the reverb runs it on the audio thread); never allocates.
#pragma once

#include <cmath>
#include <cstddef>

namespace AudioLib
{
class OnePoleLowPass
{
public:
    OnePoleLowPass (double sampleRate, double cutoffHz) noexcept;

    void SetCutoff (double hz) noexcept;

    // output may be the same array as input.
    void Process (const double* input, double* output, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            output[i] = ProcessSample (input[i]);
    }

    static constexpr int kMaxTogether = 12;

    // Up to kMaxTogether filters in place over their own buffers at once, each exactly as by
    // Process: the filters' recursions run side by side, four to a vector, instead of waiting
    // on one another.
    static void ProcessTogether (OnePoleLowPass* const* filters, double* const* buffers, int count, int numSamples) noexcept;

    double ProcessSample (double x) noexcept { return Step (x, memory, b0, a1); }

    void ClearBuffers() noexcept { memory = 0.0; }

private:
    // The vector form in ProcessTogether must stay the same arithmetic.
    static double Step (double x, double& state, double gain, double pole) noexcept
    {
        // The settling test compares the magnitude: a negative memory must decay like a
        // positive one instead of jumping to 0 the moment the input turns silent.
        if (std::fpclassify (x) == FP_ZERO && std::abs (state) < 1e-12)
            state = 0.0;
        else
            state = gain * x + pole * state;

        return state;
    }

    double memory = 0.0;
    double sampleRate;
    double b0 = 1.0, a1 = 0.0;
};
} // namespace AudioLib
