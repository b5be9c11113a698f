// The "Gated" style's gate driven directly: a constant 1.0 "reverb" under the gate shows the
// gain itself, keyed by a burst followed by silence.
#include "dsp/reverb/ReverbGate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using velvra::ReverbGate;

TEST (ReverbGate, HoldFollowsTheDecayControl)
{
    // Hold seconds read off the control curve: 0.05 s at 0.1 s of decay, 0.6 s at 1 s,
    // 1.5 s from 8 s up, linear in between.
    struct Case
    {
        float decay;
        double holdSeconds;
    };
    const Case cases[] { { 0.0f, 0.05 }, { 0.1f, 0.05 }, { 0.55f, 0.325 }, { 1.0f, 0.6 },
                         { 4.5f, 1.05 }, { 8.0f, 1.5 }, { 20.0f, 1.5 }, { 30.0f, 1.5 } };

    for (const auto& c : cases)
        for (const double rate : { 44100.0, 48000.0, 96000.0 })
            EXPECT_NEAR (ReverbGate::holdSamples (c.decay, rate), c.holdSeconds * rate, 1.0)
                << "decay " << c.decay << " at " << rate;
}

TEST (ReverbGate, ReleaseIsAboutSixMilliseconds)
{
    struct Case
    {
        double rate;
        int release;
    };
    for (const auto& c : { Case { 48000.0, 288 }, Case { 44100.0, 264 }, Case { 96000.0, 576 }, Case { 4000.0, 32 } })
    {
        ReverbGate gate;
        gate.prepare (c.rate);
        EXPECT_EQ (gate.getReleaseLength(), c.release) << c.rate;
    }
}

TEST (ReverbGate, ClosesAfterTheHoldAndFadesOutLinearly)
{
    constexpr double rate = 48000.0;
    constexpr int burst = 480, total = 48000, hold = 2400, release = 288;

    std::vector<float> key (total, 0.0f), left (total, 1.0f), right (total, 1.0f);
    std::fill (key.begin(), key.begin() + burst, 0.4f);

    ReverbGate gate;
    gate.prepare (rate);
    gate.process (key.data(), key.data(), left.data(), right.data(), total, hold);

    // The envelope rises to 0.4 and falls by 0.2 % per sample once the burst ends; the key
    // stays open for the silent samples k with 0.4 × 0.998^k > 0.01. The hold counts the
    // closed samples after that, the release the samples after the hold.
    const int openSilentSamples = static_cast<int> (std::floor (std::log (0.01 / 0.4) / std::log (1.0 - 0.002)));
    const int lastOpen = burst - 1 + openSilentSamples;
    const int releaseStart = lastOpen + hold; // the last sample at full gain

    for (int i = 0; i <= releaseStart; ++i)
        ASSERT_FLOAT_EQ (left[(size_t) i], 1.0f) << i;

    for (int k = 1; k < release; ++k)
        EXPECT_NEAR (left[(size_t) (releaseStart + k)], 1.0f - float (k) / float (release), 1.0e-5f) << k;

    for (int i = releaseStart + release; i < total; ++i)
        ASSERT_EQ (left[(size_t) i], 0.0f) << i;

    EXPECT_EQ (left, right);
}

TEST (ReverbGate, StartsClosedUnlessOpenedAndReopensOnANewHit)
{
    constexpr int n = 4000;
    std::vector<float> silence (n, 0.0f), out (n, 1.0f), outR (n, 1.0f);

    ReverbGate gate;
    gate.prepare (48000.0);
    gate.process (silence.data(), silence.data(), out.data(), outR.data(), n, 100);
    EXPECT_EQ (out.front(), 0.0f);

    gate.open();
    std::fill (out.begin(), out.end(), 1.0f);
    gate.process (silence.data(), silence.data(), out.data(), outR.data(), n, 100);
    EXPECT_EQ (out[99], 1.0f);
    EXPECT_EQ (out.back(), 0.0f);

    // A hit while releasing or closed opens it at once.
    std::vector<float> hit (n, 0.0f);
    hit[10] = 1.0f;
    std::fill (out.begin(), out.end(), 1.0f);
    gate.process (hit.data(), silence.data(), out.data(), outR.data(), n, 100);
    EXPECT_EQ (out[9], 0.0f);
    EXPECT_EQ (out[10], 1.0f);
}
} // namespace
