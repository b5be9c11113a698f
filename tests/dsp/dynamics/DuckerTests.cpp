// Ducker: depth of the ducking against the dry level and the amount, then the tempo-
// dependent hold and the 80 ms release after a burst.
#include "dsp/dynamics/Ducker.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Used both to size the test signals and to turn the hold and release times below into sample
// counts, so 1 ms is 48 samples here.
constexpr double kSampleRate = 48000.0;

// The ducker binds to the processor's parameter tree before `prepare`, and the amount is written
// straight into the raw parameter afterwards, so every rig starts from the tree's defaults except
// for `ducker_amount`.
struct DuckerRig
{
    explicit DuckerRig (float amount)
    {
        ducker.bind (proc.parameterTree);
        ducker.prepare (kSampleRate);
        *proc.parameterTree.getRawParameterValue ("ducker_amount") = amount;
    }

    // Runs wet and dry (both channels alike) through in 256-sample blocks; returns the
    // wet output's left channel.
    std::vector<float> run (const std::vector<float>& wet, const std::vector<float>& dry, float hostBpm)
    {
        std::vector<float> out (wet.size());
        constexpr int blockSize = 256;
        juce::AudioBuffer<float> wetBlock (2, blockSize), dryBlock (2, blockSize);

        for (size_t start = 0; start < wet.size(); start += blockSize)
        {
            const auto n = static_cast<int> (std::min (wet.size() - start, static_cast<size_t> (blockSize)));
            // Only the wet block is resized for a short final block; the last argument keeps its
            // allocation, so the loop never reallocates.
            wetBlock.setSize (2, n, false, false, true);
            for (int ch = 0; ch < 2; ++ch)
            {
                wetBlock.copyFrom (ch, 0, wet.data() + start, n);
                dryBlock.copyFrom (ch, 0, dry.data() + start, n);
            }

            // The wet block is ducked in place while the dry block serves only as the level
            // reference.
            ducker.process (wetBlock, dryBlock, hostBpm);

            for (int i = 0; i < n; ++i)
            {
                // An exact equality check, so both channels must receive the very same gain on
                // every sample.
                EXPECT_EQ (wetBlock.getSample (0, i), wetBlock.getSample (1, i));
                out[start + static_cast<size_t> (i)] = wetBlock.getSample (0, i);
            }
        }
        return out;
    }

    MoravelAudioProcessor proc;
    velvra::Ducker ducker;
};

// The length is `seconds` times 48000, so 1.0 s gives 48000 samples, all starting at phase 0.
std::vector<float> sine (double hz, float peak, double seconds)
{
    std::vector<float> s (static_cast<size_t> (seconds * kSampleRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = peak * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * hz * static_cast<double> (i) / kSampleRate));
    return s;
}

// Mean power in dB over the samples from `from` to the end; `from` must be below the size, or the
// mean divides by zero. A 0.5-peak sine gives 10·log10(0.125) ≈ −9.03 dB.
double rmsDb (const std::vector<float>& s, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < s.size(); ++i)
        sum += static_cast<double> (s[i]) * static_cast<double> (s[i]);
    return 10.0 * std::log10 (sum / static_cast<double> (s.size() - from));
}

// Converts a linear gain to dB; a gain of 0 gives minus infinity.
float db (float gain)
{
    return 20.0f * std::log10 (gain);
}
} // namespace

TEST (Ducker, WetDropsByAmountTimesTheDryLevelAboveMinusFortyDb)
{
    struct Case
    {
        float amount;
        float dryPeakDb;
    };

    const Case cases[] { { 1.0f, -10.0f }, { 0.5f, -10.0f }, { 1.0f, -45.0f }, { 1.0f, 0.0f }, { 0.25f, -20.0f }, { 0.0f, -10.0f } };

    const auto wet = sine (300.0, 0.5f, 1.0);
    // Only the second half (from sample 24000) is measured, so the ducker's attack has settled.
    const auto settled = wet.size() / 2;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "amount " << c.amount << ", dry peak " << c.dryPeakDb << " dBFS");
        DuckerRig rig (c.amount);
        const auto dry = sine (220.0, std::pow (10.0f, c.dryPeakDb / 20.0f), 1.0);
        const auto out = rig.run (wet, dry, 0.0f);

        // The cut is the amount times the dry peak's height above −40 dB, floored at 0 and capped
        // at 40 dB. With amount 0.5 and a −10 dB dry signal: 0.5 × 30 = 15 dB. With amount 1 and a
        // 0 dB dry signal: 40 dB, which is the cap. A −45 dB dry signal gives 0.
        const double expectedCutDb = std::min (c.amount * std::max (c.dryPeakDb + 40.0f, 0.0f), 40.0f);
        EXPECT_NEAR (rmsDb (wet, settled) - rmsDb (out, settled), expectedCutDb, 0.3);

        // With amount 0 or a dry signal under the threshold, the output must match the input
        // exactly, not just within 0.3 dB.
        if (c.amount <= 0.0f || c.dryPeakDb < -40.0f)
        {
            EXPECT_EQ (out, wet) << "no ducking leaves the wet bit for bit";
        }
    }
}

TEST (Ducker, HoldsForTheTempoHoldThenReleasesWithEightyMsTimeConstant)
{
    struct Case
    {
        float hostBpm;
        double holdMs;
    };

    // No host tempo ever reported: 115 BPM, 125 ms.
    const Case cases[] { { 0.0f, 125.0 }, { 150.0f, 100.0 }, { 60.0f, 150.0 }, { 200.0f, 100.0 } };

    // The burst lasts 14400 samples at −10 dBFS, and the dry signal is silent for the remaining
    // 0.5 s. With amount 1 this ducks by 1 × 30 = 30 dB.
    const size_t burst = static_cast<size_t> (0.3 * kSampleRate);
    std::vector<float> dry (static_cast<size_t> (0.8 * kSampleRate), 0.0f);
    std::fill (dry.begin(), dry.begin() + static_cast<long> (burst), std::pow (10.0f, -10.0f / 20.0f));
    const std::vector<float> wet (dry.size(), 1.0f); // the output is the gain itself

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.hostBpm << " BPM");
        DuckerRig rig (1.0f);
        const auto gain = rig.run (wet, dry, c.hostBpm);

        // For example, 125 ms becomes 6000 samples. `burst + hold` is the first sample past the
        // hold.
        const auto hold = static_cast<size_t> (c.holdMs * kSampleRate / 1000.0);
        const float duckedDb = db (gain[burst - 1]);
        EXPECT_NEAR (duckedDb, -30.0f, 0.1f);

        EXPECT_NEAR (db (gain[burst + hold - 1]), duckedDb, 0.001f) << "still held at the end of the hold";
        EXPECT_GT (db (gain[burst + hold + 48]), duckedDb + 0.05f) << "released 1 ms after the hold";

        // After one release time constant (80 ms) the envelope has fallen by a factor e, so
        // the gain has come up by 20·log10(e) dB.
        const float expectedRiseDb = 20.0f * std::log10 (std::exp (1.0f));
        // 3840 samples. The expected rise is 20·log10(e) ≈ 8.69 dB.
        const auto oneTimeConstant = static_cast<size_t> (0.08 * kSampleRate);
        EXPECT_NEAR (db (gain[burst + hold + oneTimeConstant - 1]) - duckedDb, expectedRiseDb, 0.05f);
    }
}
