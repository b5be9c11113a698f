#include "OnePoleLowPass.h"

#include "dsp/common/WideVectors.h"

#include <juce_core/juce_core.h>

#include <array>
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

namespace
{
    using velvra::wide::FourDoubles;
    using FourMasks = long long __attribute__ ((vector_size (4 * sizeof (long long))));

    // Four rows of four samples become four columns: rows[k][j] ↔ columns[j][k]. Its own inverse.
    [[gnu::always_inline]] inline void Transpose (std::array<FourDoubles, 4>& v) noexcept
    {
        const FourDoubles t0 = __builtin_shufflevector (v[0], v[1], 0, 4, 2, 6);
        const FourDoubles t1 = __builtin_shufflevector (v[0], v[1], 1, 5, 3, 7);
        const FourDoubles t2 = __builtin_shufflevector (v[2], v[3], 0, 4, 2, 6);
        const FourDoubles t3 = __builtin_shufflevector (v[2], v[3], 1, 5, 3, 7);
        v[0] = __builtin_shufflevector (t0, t2, 0, 1, 4, 5);
        v[1] = __builtin_shufflevector (t1, t3, 0, 1, 4, 5);
        v[2] = __builtin_shufflevector (t0, t2, 2, 3, 6, 7);
        v[3] = __builtin_shufflevector (t1, t3, 2, 3, 6, 7);
    }

    // Step for four filters at once: the same products and sum, and the same settling test
    // (an input of ±0 with a memory below 1e-12 in magnitude gives +0).
    [[gnu::always_inline]] inline void StepFour (const FourDoubles& x, FourDoubles& state, const FourDoubles& gain,
                                                 const FourDoubles& pole) noexcept
    {
        const FourDoubles next = gain * x + pole * state;
        const FourMasks settle = (x == 0.0) & (state < 1.0e-12) & (state > -1.0e-12);
        state = __builtin_bit_cast (FourDoubles, __builtin_bit_cast (FourMasks, next) & ~settle);
    }

    // Groups of four filters, lanes past `count` idle, in whole steps of four samples; returns
    // the number of samples done. Inlined into each copy of ProcessTogether, so pointers, never
    // vectors, cross its boundary.
    template <int Groups>
    [[gnu::always_inline]] inline int RunGroups (double* const* rows, FourDoubles* states, const FourDoubles* gains,
                                                 const FourDoubles* poles, int count, int numSamples) noexcept
    {
        int i = 0;

        for (; i + 4 <= numSamples; i += 4)
        {
            for (int q = 0; q < Groups; ++q)
            {
                std::array<FourDoubles, 4> v {};

                for (int k = 0; k < 4; ++k)
                    if (4 * q + k < count)
                        v[static_cast<size_t> (k)] = VELVRA_LOAD_FOUR (rows[4 * q + k] + i);

                Transpose (v);
                auto& s = states[q];

                for (auto& column : v)
                {
                    StepFour (column, s, gains[q], poles[q]);
                    column = s;
                }

                Transpose (v);

                for (int k = 0; k < 4; ++k)
                    if (4 * q + k < count)
                        VELVRA_STORE_FOUR (rows[4 * q + k] + i, v[static_cast<size_t> (k)]);
            }
        }

        return i;
    }
} // namespace

VELVRA_WIDE_VECTORS void OnePoleLowPass::ProcessTogether (OnePoleLowPass* const* filters, double* const* buffers, int count,
                                                        int numSamples) noexcept
{
    jassert (count >= 0 && count <= kMaxTogether);

    std::array<double*, kMaxTogether> rows {};
    std::array<FourDoubles, kMaxTogether / 4> states {}, gains {}, poles {};

    for (int k = 0; k < count; ++k)
    {
        const auto q = static_cast<size_t> (k / 4);
        rows[static_cast<size_t> (k)] = buffers[k];
        states[q][k % 4] = filters[k]->memory;
        gains[q][k % 4] = filters[k]->b0;
        poles[q][k % 4] = filters[k]->a1;
    }

    int done = 0;

    switch ((count + 3) / 4)
    {
        case 1: done = RunGroups<1> (rows.data(), states.data(), gains.data(), poles.data(), count, numSamples); break;
        case 2: done = RunGroups<2> (rows.data(), states.data(), gains.data(), poles.data(), count, numSamples); break;
        case 3: done = RunGroups<3> (rows.data(), states.data(), gains.data(), poles.data(), count, numSamples); break;
        default: break;
    }

    // The last few samples (a chunk need not be a multiple of four) one filter at a time.
    for (int k = 0; k < count; ++k)
    {
        auto& filter = *filters[k];
        filter.memory = states[static_cast<size_t> (k / 4)][k % 4];

        for (int i = done; i < numSamples; ++i)
            buffers[k][i] = filter.ProcessSample (buffers[k][i]);
    }
}
} // namespace AudioLib
