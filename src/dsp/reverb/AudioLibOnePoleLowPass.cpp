/*
 * Derives the low-pass coefficients from the cutoff: the pole a1, and the input gain b0 = 1 − a1
 * for unity gain at DC.
 */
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

    // A quarter-rate cutoff gives n = 2 and a1 ≈ 0.268, while a cutoff of 0 gives a1 = 1 and b0 =
    // 0.
    const double n = 2.0 - std::cos (2.0 * std::numbers::pi * cutoff / sampleRate);
    a1 = n - std::sqrt (n * n - 1.0);
    b0 = 1.0 - a1;
}
} // namespace AudioLib
