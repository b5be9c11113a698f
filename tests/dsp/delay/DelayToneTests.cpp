/*
 * Checks the delay tone control in two ways. First, a tone of zero, or one never set, must leave
 * the bus bit-exact, while any other setting changes it. Second, for each setting, steady sines on
 * both channels are measured against the analytic product of a one-pole low-pass, an 8 kHz high
 * shelf and, at full right, a one-pole high-pass.
 */
#include "dsp/delay/DelayTone.h"
#include "support/CookbookReference.h"
#include "support/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
using velvra::DelayTone;
using velvra::test::omegaOf;

constexpr double kRate = 48000;

// Fixed seed 3, so every call yields the same stereo noise in [-0.5, 0.5), and copies compare bit
// for bit.
juce::AudioBuffer<float> noiseBuffer (int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::Random random (3);
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < numSamples; ++n)
            buffer.setSample (ch, n, random.nextFloat() - 0.5f);
    return buffer;
}

// Uses a's length on both buffers, so b must hold at least as many samples and two channels.
bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < a.getNumSamples(); ++n)
            if (! juce::exactlyEqual (a.getSample (ch, n), b.getSample (ch, n)))
                return false;
    return true;
}
} // namespace

TEST (DelayTone, ToneZeroOrNeverSetLeavesTheBusUntouched)
{
    DelayTone tone;
    tone.prepare (kRate);
    const auto original = noiseBuffer (512);

    auto bus = original;
    tone.applyDelayTone (bus); // "delay_tone" unbound: no update ever arrives
    EXPECT_TRUE (identical (bus, original));

    // The bus still equals the original here, so each step tests one setting against unprocessed
    // noise.
    tone.updateDelayTone (0.0f, kRate);
    tone.applyDelayTone (bus);
    EXPECT_TRUE (identical (bus, original));

    tone.updateDelayTone (0.3f, kRate);
    tone.applyDelayTone (bus);
    EXPECT_FALSE (identical (bus, original));

    tone.prepare (kRate);
    // prepare resets the cache to -99, which no tone setting in these cases matches, so the next
    // update recomputes.
    EXPECT_EQ (tone.cachedTone(), -99.0f) << "preparation forces a recomputation in the first block";
}

// Measured with steady sines on both channels against the one-pole low-pass, the 8 kHz cookbook
// shelf and the one-pole high-pass that each tone setting stands for.
TEST (DelayTone, ResponseTiltsDarkToBright)
{
    struct Case
    {
        float tone;
        double lowPassHz, shelfDb, highPassHz; // highPassHz 0: no high-pass
    };
    // For tone -0.5, v = 0.70 gives a low-pass at 20000 − 19700·0.70 = 6210 Hz. For tone 0.5, the
    // shelf is 5·0.70 = 3.5 dB.
    const Case cases[] = {
        { -1.0f, 300, 0, 0 },                   // v = 1: low-pass down at 300 Hz
        { -0.5f, 20000 - 19700 * 0.70, 0, 0 },  // v = 0.70
        { 0.5f, 20000, 5 * 0.70, 0 },           // shelf +3.5 dB, no high-pass yet
        { 1.0f, 20000, 5, 1000 },               // shelf +5 dB and high-pass at 1 kHz
    };
    const double frequencies[] = { 100, 1000, 4000, 8000, 16000 };

    for (const auto& c : cases)
    {
        std::vector<double> gains;
        for (double f : frequencies)
        {
            DelayTone tone;
            tone.prepare (kRate);
            tone.updateDelayTone (c.tone, kRate);

            const auto in = velvra::test::sine (f, kRate, 9600);
            juce::AudioBuffer<float> bus (2, static_cast<int> (in.size()));
            for (int ch = 0; ch < 2; ++ch)
                bus.copyFrom (ch, 0, in.data(), static_cast<int> (in.size()));
            tone.applyDelayTone (bus);

            const double w = omegaOf (f, kRate);
            const auto z1 = std::polar (1.0, -w);
            // lc = 1 − e^(−ω_c) is the one-pole coefficient, and expected multiplies each
            // section's transfer function at z⁻¹ = e^(−jω).
            const double lc = 1 - std::exp (-omegaOf (c.lowPassHz, kRate));
            auto expected = lc / (1.0 - (1 - lc) * z1) * velvra::test::shelfSection (true, 8000, c.shelfDb, kRate).at (w);
            if (c.highPassHz > 0)
                expected *= (1.0 - z1) / (1.0 - (1 - omegaOf (c.highPassHz, kRate)) * z1);

            for (int ch = 0; ch < 2; ++ch)
            {
                const std::vector<float> out (bus.getReadPointer (ch), bus.getReadPointer (ch) + bus.getNumSamples());
                const auto measured = velvra::test::responseAt (in, out, f, kRate, 4800, 4800);
                // A 0.1 % relative tolerance, with a 1e-5 floor for strongly cut bands.
                EXPECT_NEAR (std::abs (measured - expected), 0.0, 1.0e-3 * std::abs (expected) + 1.0e-5)
                    << "tone " << c.tone << " at " << f << " Hz";
                // Both channels get the same input, so channel 0's gains suffice for the tilt
                // checks.
                if (ch == 0)
                    gains.push_back (std::abs (measured));
            }
        }

        // gains: 100, 1000, 4000, 8000, 16000 Hz
        if (c.tone < 0)
        {
            // Index 3 is 8 kHz and index 0 is 100 Hz, matching the frequencies array.
            EXPECT_LT (gains[3], gains[0]) << "turning left darkens";
        }
        else
        {
            EXPECT_GT (gains[3], gains[1]) << "turning right brightens";
        }
        if (c.tone >= 1)
        {
            EXPECT_LT (gains[0], 0.2 * gains[1]) << "and past the middle thins out the lows";
        }
    }
}
