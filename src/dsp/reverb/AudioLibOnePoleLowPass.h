// AudioLib::OnePoleLowPass: a 64-bit one-pole low-pass (6 dB/octave, -3 dB at the cutoff).
// A cutoff at or above half the sample rate is stored as 0.499 × sample rate. Fed exact
// zeros, it settles to exactly 0 once its memory is below 1e-12 in magnitude, so a silent
// input never leaves it ringing in the subnormal range.
// Thread: whoever owns it (the reverb runs it on the audio thread); never allocates.
#pragma once

#include <array>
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

    // Several filters in place over their own buffers at once, each exactly as by Process:
    // the filters' recursions interleave instead of waiting on one another.
    template <size_t N>
    static void ProcessTogether (const std::array<OnePoleLowPass*, N>& filters, const std::array<double*, N>& buffers,
                                 int numSamples) noexcept
    {
        std::array<double, N> memories, b0s, a1s;

        for (size_t k = 0; k < N; ++k)
        {
            memories[k] = filters[k]->memory;
            b0s[k] = filters[k]->b0;
            a1s[k] = filters[k]->a1;
        }

        for (int i = 0; i < numSamples; ++i)
            for (size_t k = 0; k < N; ++k)
                buffers[k][i] = Step (buffers[k][i], memories[k], b0s[k], a1s[k]);

        for (size_t k = 0; k < N; ++k)
            filters[k]->memory = memories[k];
    }

    double ProcessSample (double x) noexcept { return Step (x, memory, b0, a1); }

    void ClearBuffers() noexcept { memory = 0.0; }

private:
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
