// CloudSeed::RunTaps: the read taps of a chunk's runs of eight samples through a swept delay
// (shared by the modulated delay and the modulated all-pass): each run's phase advanced from the
// last, the sine table there, the swept delay in samples cut into its whole part and the two
// linear-interpolation gains (the second tap reads one sample further), and the shortest and
// longest whole delays. Each step is its own loop over the runs: the phase walk is the only
// chain from run to run, so the other loops take several runs at once. Plain arrays, meant for
// the caller's stack; nothing allocates. Audio thread.
#pragma once

#include "Chunk.h"
#include "FastSin.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace CloudSeed
{
struct RunTaps
{
    static constexpr int kRunLength = 8;
    static constexpr int kMaxRuns = kMaxChunkSize / kRunLength;

    std::array<double, kMaxRuns> sines;
    std::array<int, kMaxRuns> delays;
    std::array<double, kMaxRuns> gainsA, gainsB;
    int shortest = 0, longest = 0;

    // Walks `phase` over `runs` runs of `increment` cycles each; sweptDelay (sine) gives a run's
    // delay in samples, already kept inside a buffer of bufferLength samples.
    template <typename SweptDelay>
    void Compute (double& phase, double increment, int runs, int bufferLength, SweptDelay&& sweptDelay) noexcept
    {
        const auto n = static_cast<size_t> (runs);
        double ph = phase;

        for (size_t r = 0; r < n; ++r)
            sines[r] = ph = FastSin::AdvancePhase (ph, increment);

        phase = ph;

        for (size_t r = 0; r < n; ++r)
            sines[r] = FastSin::Get (sines[r]);

        for (size_t r = 0; r < n; ++r)
        {
            const double d = sweptDelay (sines[r]);
            const int whole = static_cast<int> (d);
            const double f = d - whole;
            delays[r] = whole;
            gainsA[r] = 1.0 - f;
            gainsB[r] = f;
        }

        shortest = bufferLength;
        longest = 0;

        for (size_t r = 0; r < n; ++r)
        {
            shortest = std::min (shortest, delays[r]);
            longest = std::max (longest, delays[r]);
        }
    }
};
} // namespace CloudSeed
