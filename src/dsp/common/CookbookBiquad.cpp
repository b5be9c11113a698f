/*
 * Implements the cookbook section designs and a frequency-response helper. Each design holds ω
 * below 0.49 of the rate and takes A = 10^(dB/40). It fills the six raw coefficients in double,
 * and normalised divides five of them by a0 and narrows them to float. magnitudeSquared evaluates
 * a stored section's numerator and denominator on the unit circle separately, leaving the division
 * to the caller.
 */
#include "dsp/common/CookbookBiquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velvra
{
namespace
{
    struct Design
    {
        double b0, b1, b2, a0, a1, a2;
    };

    BiquadCoefficients normalised (const Design& d) noexcept
    {
        return { static_cast<float> (d.b0 / d.a0), static_cast<float> (d.b1 / d.a0), static_cast<float> (d.b2 / d.a0),
                 static_cast<float> (d.a1 / d.a0), static_cast<float> (d.a2 / d.a0) };
    }

    // Design frequencies at or above Nyquist (a 12 kHz shelf at 22.05 kHz, say) would give
    // unstable or meaningless sections; they are held just below it instead.
    double omegaOf (double frequency, double sampleRate) noexcept
    {
        // At 22.05 kHz the limit is 10804.5 Hz, so ω ≈ 3.079 rad.
        return 2.0 * std::numbers::pi * std::min (frequency, 0.49 * sampleRate) / sampleRate;
    }

    // A is the square root of the linear gain: +6 dB gives A ≈ 1.413 and a peak centre gain of A²
    // ≈ 1.995.
    double amplitudeOf (double gainDb) noexcept { return std::pow (10.0, gainDb / 40.0); }
} // namespace

BiquadMagnitude magnitudeSquared (const BiquadCoefficients& c, double omega) noexcept
{
    // Evaluate b0 + b1 e^-iω + b2 e^-2iω and 1 + a1 e^-iω + a2 e^-2iω.
    const double c1 = std::cos (omega), s1 = std::sin (omega);
    const double c2 = std::cos (2.0 * omega), s2 = std::sin (2.0 * omega);
    const double nRe = c.b0 + c.b1 * c1 + c.b2 * c2, nIm = -(c.b1 * s1 + c.b2 * s2);
    const double dRe = 1.0 + c.a1 * c1 + c.a2 * c2, dIm = -(c.a1 * s1 + c.a2 * s2);
    // |H(e^iω)|² is the first value divided by the second.
    return { nRe * nRe + nIm * nIm, dRe * dRe + dIm * dIm };
}

namespace cookbook
{
    BiquadCoefficients peak (double frequency, double gainDb, double q, double sampleRate)
    {
        const double w = omegaOf (frequency, sampleRate), a = amplitudeOf (gainDb);
        const double alpha = std::sin (w) / (2.0 * q), cw = std::cos (w);
        // The numerator uses α·A and the denominator α/A. A negative gain swaps them, turning the
        // boost into an equal cut.
        return normalised ({ 1.0 + alpha * a, -2.0 * cw, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * cw, 1.0 - alpha / a });
    }

    BiquadCoefficients highShelf (double frequency, double gainDb, double sampleRate)
    {
        const double w = omegaOf (frequency, sampleRate), a = amplitudeOf (gainDb);
        const double alpha = std::sin (w) / std::numbers::sqrt2, cw = std::cos (w);
        // k = 2√A·α. At 0 dB, A = 1 and each numerator coefficient equals its denominator
        // counterpart, giving the identity.
        const double k = 2.0 * std::sqrt (a) * alpha;
        return normalised ({ a * ((a + 1.0) + (a - 1.0) * cw + k), -2.0 * a * ((a - 1.0) + (a + 1.0) * cw),
                             a * ((a + 1.0) + (a - 1.0) * cw - k), (a + 1.0) - (a - 1.0) * cw + k,
                             2.0 * ((a - 1.0) - (a + 1.0) * cw), (a + 1.0) - (a - 1.0) * cw - k });
    }

    BiquadCoefficients lowShelf (double frequency, double gainDb, double sampleRate)
    {
        const double w = omegaOf (frequency, sampleRate), a = amplitudeOf (gainDb);
        const double alpha = std::sin (w) / std::numbers::sqrt2, cw = std::cos (w);
        const double k = 2.0 * std::sqrt (a) * alpha;
        return normalised ({ a * ((a + 1.0) - (a - 1.0) * cw + k), 2.0 * a * ((a - 1.0) - (a + 1.0) * cw),
                             a * ((a + 1.0) - (a - 1.0) * cw - k), (a + 1.0) + (a - 1.0) * cw + k,
                             -2.0 * ((a - 1.0) + (a + 1.0) * cw), (a + 1.0) + (a - 1.0) * cw - k });
    }

    BiquadCoefficients highPass (double frequency, double q, double sampleRate)
    {
        const double w = omegaOf (frequency, sampleRate);
        const double alpha = std::sin (w) / (2.0 * q), cw = std::cos (w);
        // The numerator taps (1 + cos ω)/2, −(1 + cos ω) and (1 + cos ω)/2 sum to zero, placing
        // both zeros at z = 1, so DC is removed.
        return normalised ({ (1.0 + cw) / 2.0, -(1.0 + cw), (1.0 + cw) / 2.0, 1.0 + alpha, -2.0 * cw, 1.0 - alpha });
    }

    BiquadCoefficients lowPass (double frequency, double q, double sampleRate)
    {
        const double w = omegaOf (frequency, sampleRate);
        const double alpha = std::sin (w) / (2.0 * q), cw = std::cos (w);
        // Here the taps cancel at z = −1 instead, so Nyquist is removed.
        return normalised ({ (1.0 - cw) / 2.0, 1.0 - cw, (1.0 - cw) / 2.0, 1.0 + alpha, -2.0 * cw, 1.0 - alpha });
    }
} // namespace cookbook
} // namespace velvra
