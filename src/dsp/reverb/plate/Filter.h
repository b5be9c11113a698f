// Low-pass state-variable filter of the plate reverb (band limit and tank damping), run
// four times per input sample. Cutoff in Hz, held below the audio rate's Nyquist frequency;
// the coefficient follows a new cutoff only when updateCoefficient() is called (the reverb
// does so once per millisecond).
// Audio thread only; no allocation.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velvra
{
template <typename T>
class PlateFilter
{
public:
    static constexpr int kOversampling = 4;
    static constexpr T kQ = T (2); // damping term: a critically damped low-pass

    void setSampleRate (T audioRate) noexcept { internalRate = audioRate * T (kOversampling); }
    void setFrequency (T hz) noexcept { frequency = hz; }

    // A cutoff past the audio rate's Nyquist frequency (the 16.7 kHz band limit at 22.05 kHz,
    // say) makes the loop ring up without bound; it is held just below, which changes nothing
    // at 44.1 kHz and above.
    void updateCoefficient() noexcept
    {
        const double nyquistLimit = 0.49 * static_cast<double> (internalRate) / kOversampling;
        coefficient = static_cast<T> (2.0 * std::sin (std::numbers::pi * std::min (static_cast<double> (frequency), nyquistLimit)
                                                      / static_cast<double> (internalRate)));
    }

    void clear() noexcept { low = high = band = T (0); }

    T process (T x) noexcept
    {
        for (int i = 0; i < kOversampling; ++i)
        {
            low = low + coefficient * band + T (1e-25); // keeps the state out of the denormal range
            high = x - low - kQ * band;
            band = band + coefficient * high;
        }

        return low;
    }

private:
    T internalRate = T (176400); // oversampled rate, Hz
    T frequency = T (1000);
    T coefficient = T (0);
    T low = T (0), high = T (0), band = T (0);
};
} // namespace velvra
