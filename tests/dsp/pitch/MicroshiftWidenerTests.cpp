#include "dsp/pitch/MicroshiftWidener.h"
#include "support/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using velvra::MicroshiftWidener;
constexpr double kRate = 48000;

juce::AudioBuffer<float> constantBuffer (int numChannels, int numSamples, float value)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, numSamples);
    return buffer;
}
} // namespace

TEST (MicroshiftWidener, AmountZeroMonoOrUnpreparedLeavesTheBufferUntouched)
{
    MicroshiftWidener unprepared;
    auto stereo = constantBuffer (2, 4096, 0.5f);
    unprepared.process (stereo, 1.0f);
    EXPECT_EQ (stereo.getSample (0, 4000), 0.5f);

    MicroshiftWidener widener;
    widener.prepare (kRate);
    widener.process (stereo, 0.0f);
    widener.process (stereo, -0.5f);
    auto mono = constantBuffer (1, 4096, 0.5f);
    widener.process (mono, 1.0f);
    for (int n = 0; n < 4096; ++n)
    {
        ASSERT_EQ (stereo.getSample (0, n), 0.5f);
        ASSERT_EQ (stereo.getSample (1, n), 0.5f);
        ASSERT_EQ (mono.getSample (0, n), 0.5f);
    }
}

// A step on both channels shows the dry gain until the voices reach it, the full level after,
// and in between exactly where each voice reads: the up voice (left) 26.9..27.5 ms behind at
// amount 1, the down voice (right) 52.5..53.1 ms behind.
TEST (MicroshiftWidener, StepShowsReadWindowsAndWetDryBalance)
{
    struct Case
    {
        float amount;
        double dry, upNearestMs, upFarthestMs, downNearestMs, downFarthestMs;
    };
    // amount 0.67: spread 25·0.67/2 ms around 40 ms, sweep of ±13.4 cents over one 50 ms cycle.
    const double up67 = std::pow (2.0, 13.4 / 1200) - 1, down67 = 1 - std::pow (2.0, -13.4 / 1200);
    const Case cases[] = {
        { 1.0f, 0.7, 26.9, 27.5, 52.5, 53.1 },
        { 0.67f, 0.799, 40 - 8.375 - up67 * 50, 40 - 8.375, 40 + 8.375, 40 + 8.375 + down67 * 50 },
    };

    for (const auto& c : cases)
    {
        MicroshiftWidener widener;
        widener.prepare (kRate);
        auto buffer = constantBuffer (2, 4800, 1.0f);
        widener.process (buffer, c.amount);

        auto toSample = [] (double ms) { return static_cast<int> (std::floor (ms * kRate / 1000)); };
        for (int ch = 0; ch < 2; ++ch)
        {
            const int nearest = toSample (ch == 0 ? c.upNearestMs : c.downNearestMs) - 1;
            const int farthest = toSample (ch == 0 ? c.upFarthestMs : c.downFarthestMs) + 2;
            for (int n = 0; n < 4800; ++n)
            {
                const float y = buffer.getSample (ch, n);
                if (n < nearest)
                    ASSERT_NEAR (y, c.dry, 1.0e-5) << "amount " << c.amount << " channel " << ch << " sample " << n;
                else if (n > farthest)
                    ASSERT_NEAR (y, 1.0, 1.0e-5) << "amount " << c.amount << " channel " << ch << " sample " << n;
                else
                    ASSERT_TRUE (y >= c.dry - 1.0e-5 && y <= 1.0 + 1.0e-5);
            }
        }
    }
}

// The wet voices replay the mono sum faster (left, up) or slower (right, down) by 20·amount
// cents. Fed a ramp, a voice's slope is its playback rate; it is read where one read head
// carries the voice alone (weight 1, the other 0, both windows flat), every 25 ms.
TEST (MicroshiftWidener, VoicesPlayBackTwentyCentsTimesAmountFastOrSlow)
{
    const double step = 1.0e-5; // ramp increment per sample
    const int cycle = 2400;     // 50 ms at 48 kHz
    for (float amount : { 1.0f, 0.67f })
    {
        MicroshiftWidener widener;
        widener.prepare (kRate);
        const int length = 8 * cycle;
        juce::AudioBuffer<float> buffer (2, length);
        for (int n = 0; n < length; ++n)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, n, static_cast<float> (step * n));
        widener.process (buffer, amount);

        const double wet = 0.3 * amount, dry = 1 - wet;
        auto voice = [&] (int ch, int n) { return (buffer.getSample (ch, n) - dry * step * n) / wet; };

        for (int ch = 0; ch < 2; ++ch)
        {
            // Up voice phases start at 0, down voice phases at 0.25; a head is alone at phase 0.5.
            // Single readings carry the float rounding of the voice's read positions (about half
            // a cent); their average does not.
            const double expected = (ch == 0 ? 20.0 : -20.0) * amount;
            const int firstCentre = ch == 0 ? cycle : cycle + cycle / 4;
            double sum = 0;
            int count = 0;
            for (int centre = firstCentre; centre + 5 < length; centre += cycle / 2, ++count)
            {
                const double cents = 1200 * std::log2 ((voice (ch, centre + 5) - voice (ch, centre - 5)) / (10 * step));
                EXPECT_NEAR (cents, expected, 1.5) << "amount " << amount << " channel " << ch << " at " << centre;
                sum += cents;
            }
            EXPECT_NEAR (sum / count, expected, 0.3) << "amount " << amount << " channel " << ch;
        }
    }
}
