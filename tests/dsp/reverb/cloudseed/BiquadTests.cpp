/*
 * Checks the biquad against cookbook magnitudes by taking the DTFT of its impulse response at
 * chosen probe frequencies. It also checks that shelves with a factor of 1 return the impulse
 * unchanged.
 */
#include "dsp/reverb/cloudseed/Biquad.h"

#include "dsp/reverb/ReverbTestTools.h"

#include <gtest/gtest.h>

namespace
{
using Type = AudioLib::Biquad::FilterType;
constexpr double kRate = 48000.0;

std::vector<double> biquadImpulse (Type type, double hz, double q, double a)
{
    AudioLib::Biquad filter (type, kRate);
    filter.SetFrequency (hz);
    filter.SetQ (q);
    filter.SetShelfFactor (a);
    filter.SetSlope (1.0);
    // Update comes after every setter so that the coefficients reflect all of them before
    // filtering.
    filter.Update();
    // The response is 32768 samples long, so the part of the tail cut off stays below the
    // tolerances used.
    return velvra::test::impulseResponse (1 << 15, [&] (double* b, int n) { filter.Process (b, n); });
}
} // namespace

TEST (AudioLibBiquad, MagnitudesMatchTheCookbookAtKnownFrequencies)
{
    // Textbook values of the cookbook sections: low- and high-pass give Q at f0, band-pass 1,
    // notch 0, peak A² at f0; shelves give A at f0, A² deep in the shelf and 1 outside it.
    struct Case { Type type; double f0, q, a, probe, expected, tolerance; };
    // Probes away from the corner only approach the shelf's limit gains, so they use looser
    // tolerances. The 23000 Hz probe sits near the 24000 Hz Nyquist limit, where a high shelf with
    // A = 0.1 should reach A² = 0.01.
    const Case cases[] {
        { Type::LowPass, 1000.0, 0.7071, 1.0, 1000.0, 0.7071, 1e-6 },
        { Type::LowPass, 5000.0, 2.0, 1.0, 5000.0, 2.0, 1e-6 },
        { Type::HighPass, 1000.0, 0.7071, 1.0, 1000.0, 0.7071, 1e-6 },
        { Type::BandPass, 2000.0, 1.5, 1.0, 2000.0, 1.0, 1e-6 },
        { Type::Notch, 3000.0, 1.0, 1.0, 3000.0, 0.0, 1e-6 },
        { Type::Peak, 1000.0, 1.0, 2.0, 1000.0, 4.0, 1e-6 },
        { Type::LowShelf, 1000.0, 1.0, 2.0, 1000.0, 2.0, 1e-6 },
        { Type::LowShelf, 1000.0, 1.0, 2.0, 20.0, 4.0, 0.01 },
        { Type::LowShelf, 1000.0, 1.0, 2.0, 20000.0, 1.0, 0.01 },
        { Type::HighShelf, 4000.0, 1.0, 0.1, 4000.0, 0.1, 1e-6 },
        { Type::HighShelf, 4000.0, 1.0, 0.1, 23000.0, 0.01, 0.001 },
        { Type::HighShelf, 4000.0, 1.0, 0.1, 50.0, 1.0, 0.001 },
    };

    for (const auto& c : cases)
    {
        const auto ir = biquadImpulse (c.type, c.f0, c.q, c.a);
        EXPECT_NEAR (velvra::test::magnitudeAt (ir, c.probe, kRate), c.expected, c.tolerance)
            << "type " << static_cast<int> (c.type) << " probe " << c.probe;
    }
}

TEST (AudioLibBiquad, ShelvesWithFactorOneAreTransparent)
{
    for (auto type : { Type::LowShelf, Type::HighShelf })
    {
        // A 20 Hz corner with factor 1 must leave every sample within 1e-12 of a unit impulse.
        const auto ir = biquadImpulse (type, 20.0, 1.0, 1.0);
        EXPECT_NEAR (ir[0], 1.0, 1e-12);

        for (size_t n = 1; n < ir.size(); ++n)
            ASSERT_NEAR (ir[n], 0.0, 1e-12) << "sample " << n;
    }
}
