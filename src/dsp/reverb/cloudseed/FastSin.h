// CloudSeed::FastSin: the sine lookup of the reverb's modulators, and the draw of their random
// start phases. The table (32768 entries, data[i] = sin(2π i / 32768)) is built once when the
// library loads and is read-only afterwards: any thread.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>

namespace juce
{
class Random;
}

namespace CloudSeed
{
class FastSin
{
public:
    static constexpr int kTableSize = 32768;

    // Phase p in 0 to 1 (cycles): data[int(p × 32767.99999)].
    static double Get (double phase) noexcept
    {
        // Through int, which converts in vector registers too (phase ≥ 0, so the same index).
        return data[static_cast<std::size_t> (static_cast<int> (phase * 32767.99999))];
    }

    // Advances a phase by increment cycles; past 1 it keeps only its fractional part.
    static double AdvancePhase (double phase, double increment) noexcept
    {
        phase += increment;
        return phase > 1.0 ? phase - std::floor (phase) : phase;
    }

    // A modulator start phase, uniform in 0.01 to 0.99, drawn from the owner's generator.
    static double DrawStartPhase (juce::Random& phaseSource) noexcept;

private:
    static const std::array<double, kTableSize> data;
};
} // namespace CloudSeed
