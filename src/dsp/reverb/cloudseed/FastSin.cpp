/*
 * Builds the sine lookup table once during static initialisation and draws random start phases for
 * the modulators.
 */
#include "FastSin.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <numbers>

namespace CloudSeed
{
namespace
{
    std::array<double, FastSin::kTableSize> makeSineTable()
    {
        std::array<double, FastSin::kTableSize> table {};

        for (size_t i = 0; i < table.size(); ++i)
            table[i] = std::sin (2.0 * std::numbers::pi * static_cast<double> (i) / FastSin::kTableSize);

        return table;
    }
} // namespace

const std::array<double, FastSin::kTableSize> FastSin::data = makeSineTable();

double FastSin::DrawStartPhase (juce::Random& phaseSource) noexcept
{
    // Scales nextDouble's 0-to-1 range by 0.98 and offsets it by 0.01, so phases fall between 0.01
    // and 0.99.
    return phaseSource.nextDouble() * 0.98 + 0.01;
}
} // namespace CloudSeed
