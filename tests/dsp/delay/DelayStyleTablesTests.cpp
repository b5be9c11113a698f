#include "dsp/delay/DelayStyleTables.h"
#include "support/CookbookReference.h"
#include "support/SignalAnalysis.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace
{
using velvra::DelaySaturation;
using velvra::DelayStyleState;
using velvra::DelayStyleTables;
using velvra::test::responseAt;
using velvra::test::sine;
using velvra::test::Section;
using velvra::test::peakSection;
using velvra::test::shelfSection;
using velvra::test::passSection;

constexpr int kStudioTape = 1, kOldTape = 2, kTube = 3, kLoFi = 4;

std::vector<Section> cascadeFor (int style, double sr)
{
    switch (style)
    {
        case kStudioTape: return { shelfSection (true, 12000, -2, sr), peakSection (250, 1.5, 0.8, sr) };
        case kOldTape: return { shelfSection (true, 8000, -4, sr), peakSection (225, 2, 0.8, sr), peakSection (4000, -1.5, 1, sr) };
        case kTube: return { shelfSection (false, 200, 2, sr), peakSection (2500, 1.5, 1, sr) };
        case kLoFi: return { passSection (true, 300, sr), passSection (false, 3000, sr) };
        default: return {};
    }
}

std::complex<double> cascadeResponse (int style, double frequency, double sr)
{
    std::complex<double> h = 1.0;
    for (const auto& s : cascadeFor (style, sr))
        h *= s.at (2 * std::numbers::pi * frequency / sr);
    return h;
}

DelayStyleTables preparedTables (double sr)
{
    DelayStyleTables tables;
    tables.prepare (sr);
    return tables;
}
} // namespace

// With saturation 0 a coloured tap outputs the average of its echo and the equalised echo.
// Measured with steady cosines against the cookbook response of each style's cascade.
TEST (DelayStyleTables, OutputAtZeroSaturationIsEchoAveragedWithCookbookEqualiser)
{
    const auto noSaturation = DelaySaturation::fromAmount (0.0f);

    for (double sr : { 44100.0, 48000.0 })
    {
        const auto tables = preparedTables (sr);
        const int window = static_cast<int> (sr / 10); // whole cycles of every test frequency

        for (int style : { kStudioTape, kOldTape, kTube, kLoFi })
            for (double f : { 100.0, 250.0, 1000.0, 4000.0, 8000.0, 12000.0, 16000.0 })
            {
                DelayStyleState state;
                const auto in = sine (f, sr, 2 * window);
                std::vector<float> out (in.size());
                std::transform (in.begin(), in.end(), out.begin(),
                                [&] (float x) { return tables.styleOutput (state, style, x, noSaturation); });

                const auto expected = 0.5 + 0.5 * cascadeResponse (style, f, sr);
                const auto measured = responseAt (in, out, f, sr, window, window);
                EXPECT_NEAR (std::abs (measured - expected), 0.0, 1.0e-3) << "style " << style << " at " << f << " Hz, " << sr << " Hz";
            }
    }

    DelayStyleState state;
    EXPECT_EQ (preparedTables (48000).styleOutput (state, 0, 0.37f, DelaySaturation::fromAmount (1.0f)), 0.37f) << "Digital is clean";
}

// With saturation on, the equalised half passes the style's curve at the drive of the saturation
// control and the makeup gain (exactly 1 at 0.30). A steady input shows it: the cascades settle
// to their DC gain (Tube's low shelf +2 dB, Lo-Fi's high-pass 0).
TEST (DelayStyleTables, SaturatedOutputIsEchoAveragedWithItsDrivenCurve)
{
    struct Case
    {
        int style;
        float s, x;
        double dcGain, driveAtFull, makeup;
    };
    const Case cases[] = {
        { kStudioTape, 0.3f, 0.2f, 1.0, 4.8, 1.0 },
        { kOldTape, 1.0f, 0.2f, 1.0, 8.4, 1.456 },
        { kTube, 0.3f, -0.2f, std::pow (10.0, 2.0 / 20), 6.0, 1.0 },
        { kTube, 1.0f, 0.2f, std::pow (10.0, 2.0 / 20), 6.0, 1.319 },
        { kLoFi, 1.0f, 0.2f, 0.0, 7.2, 1.397 },
    };
    const auto tables = preparedTables (48000);

    for (const auto& c : cases)
    {
        const double drive = c.driveAtFull * std::log10 (9.0 * c.s + 1.0);
        const double p = c.dcGain * c.x;
        double curve = 0;
        switch (c.style)
        {
            case kStudioTape:
            {
                const double u = 4 * p, h = std::tanh (drive * u) / drive + 0.05 * u * u;
                curve = 0.25 * (std::abs (h) > 0.6 ? 0.85 * h : h);
                break;
            }
            case kOldTape: curve = std::tanh (drive * 6 * p) / drive / 6; break;
            case kTube: curve = (std::tanh (drive * 5 * p) / drive + (p >= 0 ? 0.08 : -0.04) * 25 * p * p) / 5; break;
            default: curve = 0; break; // Lo-Fi: the high-pass leaves nothing of a steady input
        }

        DelayStyleState state;
        const auto saturation = DelaySaturation::fromAmount (c.s);
        float out = 0;
        for (int n = 0; n < 9600; ++n)
            out = tables.styleOutput (state, c.style, c.x, saturation);
        EXPECT_NEAR (out, 0.5 * c.x + 0.5 * curve * c.makeup, 1.0e-3) << "style " << c.style << " at s " << c.s;
    }
}

// The feedback gain brings each cascade's peak down to 0.95, so the loop never gains.
TEST (DelayStyleTables, FeedbackNormalisationCapsTheCascadePeakAt095)
{
    struct Case
    {
        int style;
        double gainAt48k;
    };
    const Case cases[] = { { kStudioTape, 0.7997 }, { kOldTape, 0.7558 }, { kTube, 0.7547 }, { kLoFi, 0.9593 } };

    EXPECT_EQ (preparedTables (48000).feedbackGain (0), 1.0f);

    for (double sr : { 44100.0, 48000.0, 96000.0 })
    {
        const auto tables = preparedTables (sr);
        for (const auto& c : cases)
        {
            double peak = 0.0;
            for (int j = 0; j <= 20000; ++j)
                peak = std::max (peak, std::abs (cascadeResponse (c.style, 0.5 * sr * j / 20000, sr)));

            const double gain = tables.feedbackGain (c.style);
            // The 1024-point search may fall beside the true peak by a fraction of a percent.
            EXPECT_LE (gain * peak, 0.955) << "style " << c.style << " at " << sr;
            EXPECT_GE (gain * peak, 0.949) << "style " << c.style << " at " << sr;
            if (juce::exactlyEqual (sr, 48000.0))
            {
                EXPECT_NEAR (gain, c.gainAt48k, 5.0e-4) << "style " << c.style;
            }
        }
    }
}

TEST (DelayStyleTables, MakeupTablesLevelMatchToSaturation030)
{
    struct Case
    {
        int style;
        float at1, at10, at50, at100;
    };
    const Case cases[] = { { kStudioTape, 0.864f, 0.898f, 1.087f, 1.245f },
                           { kOldTape, 0.698f, 0.778f, 1.171f, 1.456f },
                           { kTube, 0.811f, 0.859f, 1.116f, 1.319f },
                           { kLoFi, 0.752f, 0.816f, 1.146f, 1.397f } };

    for (double sr : { 44100.0, 96000.0 })
    {
        const auto tables = preparedTables (sr);
        for (const auto& c : cases)
        {
            EXPECT_EQ (tables.makeup (c.style, 0), 1.0f);
            EXPECT_EQ (tables.makeup (c.style, 30), 1.0f);
            EXPECT_NEAR (tables.makeup (c.style, 1), c.at1, 1.0e-3) << c.style;
            EXPECT_NEAR (tables.makeup (c.style, 10), c.at10, 1.0e-3) << c.style;
            EXPECT_NEAR (tables.makeup (c.style, 50), c.at50, 1.0e-3) << c.style;
            EXPECT_NEAR (tables.makeup (c.style, 100), c.at100, 1.0e-3) << c.style;
        }
        for (int i : { 0, 1, 50, 100 })
            EXPECT_EQ (tables.makeup (0, i), 1.0f);
    }
}

// Quiet echoes pass the curves at unity gain; loud ones stay finite and bounded. The tanh-only
// curves (Old Tape, Lo-Fi) are odd and never fold back. Studio Tape and Tube add an even
// square term (and Studio Tape a knee at |h| = 0.6), so they are neither odd nor monotonic.
TEST (DelayStyleTables, SaturationCurvesAreUnityForQuietEchoesAndBoundedForLoudOnes)
{
    for (float s : { 0.01f, 0.3f, 1.0f })
    {
        const auto saturation = DelaySaturation::fromAmount (s);
        for (int style : { kStudioTape, kOldTape, kTube, kLoFi })
        {
            const float drive = saturation.drive[static_cast<size_t> (style)];
            const float quiet = style == kLoFi ? 1.0e-3f : 1.0e-4f; // Lo-Fi: well above its 2^-17 step
            EXPECT_NEAR (DelayStyleTables::saturate (style, quiet, drive) / quiet, 1.0f, 0.01f) << style << " at s " << s;

            float previous = -2.0f;
            for (int i = -1000; i <= 1000; ++i)
            {
                const float p = static_cast<float> (i) / 1000.0f;
                const float y = DelayStyleTables::saturate (style, p, drive);
                ASSERT_TRUE (std::isfinite (y));
                EXPECT_LE (std::abs (y), 1.5f);
                if (style == kOldTape || style == kLoFi)
                {
                    EXPECT_GE (y, previous) << style << " folds back at " << p;
                    EXPECT_EQ (y, -DelayStyleTables::saturate (style, -p, drive));
                    EXPECT_LE (std::abs (y), std::abs (p) + 4.0e-6f); // plus half a Lo-Fi step
                }
                if (style == kLoFi)
                {
                    EXPECT_EQ (y * 131072.0f, std::round (y * 131072.0f));
                }
                previous = y;
            }
        }
    }
}

// The repeats of the steady styles: the normalised cascade, then Studio Tape's 10 kHz one-pole
// low-pass, or Lo-Fi's 300 Hz one-pole high-pass and 3 kHz low-pass (band-limited, with noise in
// proportion to the signal and quantised to 2^-17). Tube is the normalised cascade alone.
TEST (DelayStyleTables, FeedbackPathIsTheNormalisedCascadeThroughTheStyleFilters)
{
    const double sr = 48000;
    const auto tables = preparedTables (sr);
    struct Case
    {
        int style;
        double gain, lowPassHz, highPassHz; // 0: no such one-pole
    };
    const Case cases[] = { { kStudioTape, 0.7997, 10000, 0 }, { kTube, 0.7547, 0, 0 }, { kLoFi, 0.9593, 3000, 300 } };

    for (const auto& c : cases)
        for (double f : { 50.0, 300.0, 1000.0, 3000.0, 8000.0, 15000.0 })
        {
            DelayStyleState state;
            const auto in = sine (f, sr, 9600);
            std::vector<float> out (in.size());
            for (size_t n = 0; n < in.size(); ++n)
                out[n] = tables.styleFeedback (state, c.style, in[n]);

            const auto z1 = std::polar (1.0, -velvra::test::omegaOf (f, sr));
            auto expected = c.gain * cascadeResponse (c.style, f, sr);
            if (c.lowPassHz > 0)
            {
                const double k = 1 - std::exp (-velvra::test::omegaOf (c.lowPassHz, sr));
                expected *= k / (1.0 - (1 - k) * z1);
            }
            if (c.highPassHz > 0)
                expected *= (1.0 - z1) / (1.0 - (1 - velvra::test::omegaOf (c.highPassHz, sr)) * z1);

            const auto measured = responseAt (in, out, f, sr, 4800, 4800);
            EXPECT_NEAR (std::abs (measured - expected), 0.0, 0.005 * std::abs (expected) + 1.0e-3) << "style " << c.style << " at " << f;
            if (c.style == kLoFi)
            {
                for (float y : out)
                    ASSERT_EQ (y * 131072.0f, std::round (y * 131072.0f));
            }
        }
}

// Lo-Fi silence stays exactly silent, also once a signal has died away.
TEST (DelayStyleTables, LoFiFeedbackIsSilentOnSilence)
{
    const auto tables = preparedTables (48000);
    DelayStyleState state;
    for (int n = 0; n < 48000; ++n)
        ASSERT_EQ (tables.styleFeedback (state, kLoFi, 0.0f), 0.0f);

    std::minstd_rand random (7);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    for (int n = 0; n < 4800; ++n)
        tables.styleFeedback (state, kLoFi, noise (random));
    int lastNonZero = -1;
    for (int n = 0; n < 48000; ++n)
        if (! juce::exactlyEqual (tables.styleFeedback (state, kLoFi, 0.0f), 0.0f))
            lastNonZero = n;
    EXPECT_LT (lastNonZero, 4800) << "the tail should reach exact silence within 100 ms";
}

// Old Tape repeats carry a ±2 % level wobble at 0.7 Hz.
TEST (DelayStyleTables, OldTapeFeedbackWobblesTwoPercentAt07Hz)
{
    const double sr = 48000;
    const auto tables = preparedTables (sr);
    DelayStyleState state;

    const int block = 480; // 10 ms: whole cycles of the 1 kHz tone
    const int numBlocks = 1010;
    const auto in = sine (1000, sr, block * numBlocks);
    std::vector<double> envelope;
    double sumSquares = 0.0;
    for (size_t n = 0; n < in.size(); ++n)
    {
        const double y = tables.styleFeedback (state, kOldTape, in[n]);
        sumSquares += y * y;
        if ((n + 1) % block == 0)
        {
            envelope.push_back (std::sqrt (2.0 * sumSquares / block));
            sumSquares = 0.0;
        }
    }

    // Fit mean + a·sin + b·cos at 0.7 Hz over 10 s (seven wobble periods) after 0.1 s settling.
    double mean = 0, a = 0, b = 0;
    const int first = 10, count = 1000;
    for (int i = first; i < first + count; ++i)
    {
        const double t = (i + 0.5) * block / sr, e = envelope[static_cast<size_t> (i)];
        mean += e / count;
        a += 2 * e * std::sin (2 * std::numbers::pi * 0.7 * t) / count;
        b += 2 * e * std::cos (2 * std::numbers::pi * 0.7 * t) / count;
    }
    EXPECT_NEAR (std::hypot (a, b) / mean, 0.02, 0.001);

    double residual = 0;
    for (int i = first; i < first + count; ++i)
    {
        const double t = (i + 0.5) * block / sr;
        const double model = mean + a * std::sin (2 * std::numbers::pi * 0.7 * t) + b * std::cos (2 * std::numbers::pi * 0.7 * t);
        residual = std::max (residual, std::abs (envelope[static_cast<size_t> (i)] - model) / mean);
    }
    EXPECT_LT (residual, 0.002) << "the level moves only with the 0.7 Hz wobble";
}

// At low sample rates some design frequencies (the 12 kHz and 8 kHz shelves) lie above
// Nyquist; every style must still stay finite and bounded, in its output and its loop.
TEST (DelayStyleTables, StylesStayBoundedAtLowSampleRates)
{
    for (double sr : { 16000.0, 22050.0 })
    {
        const auto tables = preparedTables (sr);
        const auto saturation = DelaySaturation::fromAmount (0.5f);
        std::minstd_rand random (3);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);

        for (int style = 0; style <= kLoFi; ++style)
        {
            DelayStyleState outputState, feedbackState;
            float peak = 0.0f;
            for (int n = 0; n < int (sr); ++n)
            {
                const float x = noise (random);
                peak = std::max ({ peak, std::abs (tables.styleOutput (outputState, style, x, saturation)),
                                   std::abs (tables.styleFeedback (feedbackState, style, x)) });
            }
            EXPECT_TRUE (std::isfinite (peak)) << "style " << style << " at " << sr;
            EXPECT_LT (peak, 4.0f) << "style " << style << " at " << sr;
        }
    }
}
