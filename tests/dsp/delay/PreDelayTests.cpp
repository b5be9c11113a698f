// Pre-delay: echo times to the sample for free and synced times, the 50 ms limit, the
// 50 ms glide on time changes, and release.
#include "dsp/delay/PreDelay.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
struct PreDelayRig
{
    explicit PreDelayRig (double sr) : sampleRate (sr)
    {
        preDelay.bind (proc.parameterTree);
        preDelay.prepare (sampleRate);
        set ("predelay_ms", 0.0f);
        set ("predelay_sync", 0.0f);
        set ("predelay_division", 1.0f);
    }

    void set (const char* id, float value) { *proc.parameterTree.getRawParameterValue (id) = value; }

    // Feeds `signal` (both channels) through in blocks and returns the left output.
    std::vector<float> run (const std::vector<float>& signal, int blockSize = 480)
    {
        std::vector<float> out (signal.size());
        juce::AudioBuffer<float> block (2, blockSize);

        for (size_t start = 0; start < signal.size(); start += static_cast<size_t> (blockSize))
        {
            const auto n = static_cast<int> (std::min (signal.size() - start, static_cast<size_t> (blockSize)));
            block.setSize (2, n, false, false, true);
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, signal.data() + start, n);

            preDelay.process (block);

            for (int i = 0; i < n; ++i)
            {
                EXPECT_FLOAT_EQ (block.getSample (0, i), block.getSample (1, i));
                out[start + static_cast<size_t> (i)] = block.getSample (0, i);
            }
        }
        return out;
    }

    // Lets any pending glide finish, then returns the response to a unit impulse.
    std::vector<float> settledImpulseResponse()
    {
        run (std::vector<float> (static_cast<size_t> (0.06 * sampleRate), 0.0f));
        std::vector<float> impulse (static_cast<size_t> (0.06 * sampleRate), 0.0f);
        impulse[0] = 1.0f;
        return run (impulse);
    }

    MoravelAudioProcessor proc;
    velvra::PreDelay preDelay;
    double sampleRate;
};

// The impulse lands at the delay in samples, split linearly between the two neighbouring
// samples when the delay is fractional; nothing else comes out.
void expectImpulseAt (const std::vector<float>& response, double delaySamples)
{
    const auto whole = static_cast<size_t> (delaySamples);
    const auto frac = static_cast<float> (delaySamples - std::floor (delaySamples));

    for (size_t i = 0; i < response.size(); ++i)
    {
        const float expected = i == whole ? 1.0f - frac : (i == whole + 1 ? frac : 0.0f);
        ASSERT_NEAR (response[i], expected, 1.0e-3f) << "sample " << i;
    }
}
} // namespace

TEST (PreDelay, ImpulseArrivesAfterTheFreeOrSyncedTimeWithinFiftyMs)
{
    constexpr double kBeatsOfDivision[] { 0.125, 0.25, 0.5 }; // "1/32", "1/16", "1/8"

    struct Case
    {
        double sampleRate;
        bool synced;
        float ms;
        int division;
        double bpm;
    };

    const Case cases[] {
        { 48000.0, false, 0.0f, 1, 120.0 },
        { 48000.0, false, 10.0f, 1, 120.0 },
        { 44100.0, false, 10.0f, 1, 120.0 },
        { 48000.0, false, 10.01f, 1, 120.0 }, // fractional: 480.48 samples
        { 48000.0, false, 80.0f, 1, 120.0 },  // out of range: limited to 50 ms
        { 48000.0, true, 17.0f, 0, 300.0 },   // the free time is ignored while synced
        { 48000.0, true, 0.0f, 1, 300.0 },
        { 48000.0, true, 0.0f, 0, 120.0 },    // 62.5 ms, limited to 50 ms
        { 44100.0, true, 0.0f, 2, 600.0 },
        { 96000.0, true, 0.0f, 0, 400.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, synced " << c.synced << ", " << c.ms << " ms, division "
                                         << c.division << ", " << c.bpm << " BPM");
        PreDelayRig rig (c.sampleRate);
        rig.set ("predelay_ms", c.ms);
        rig.set ("predelay_sync", c.synced ? 1.0f : 0.0f);
        rig.set ("predelay_division", static_cast<float> (c.division));
        rig.preDelay.setTempo (c.bpm);

        const double wantedMs = c.synced ? 60000.0 / c.bpm * kBeatsOfDivision[c.division] : static_cast<double> (c.ms);
        const double expectedSamples = std::min (wantedMs, 50.0) * c.sampleRate / 1000.0;
        expectImpulseAt (rig.settledImpulseResponse(), expectedSamples);
    }
}

TEST (PreDelay, LinesAndGlideAreSizedForFiftyMs)
{
    for (const double sr : { 44100.0, 48000.0, 96000.0 })
    {
        PreDelayRig rig (sr);
        EXPECT_EQ (rig.preDelay.getLineLength(), static_cast<int> (sr / 20.0) + 4) << sr;
        EXPECT_EQ (rig.preDelay.getRampLength(), static_cast<int> (sr / 20.0)) << sr;
    }
}

TEST (PreDelay, MonoBufferDelaysItsOnlyChannel)
{
    PreDelayRig rig (48000.0);
    rig.set ("predelay_ms", 10.0f);
    rig.settledImpulseResponse();

    juce::AudioBuffer<float> mono (1, 1024);
    mono.clear();
    mono.setSample (0, 0, 1.0f);
    rig.preDelay.process (mono);

    for (int i = 0; i < mono.getNumSamples(); ++i)
        EXPECT_FLOAT_EQ (mono.getSample (0, i), i == 480 ? 1.0f : 0.0f) << i;
}

TEST (PreDelay, TimeChangeGlidesOverFiftyMsWithoutAClick)
{
    constexpr double sr = 48000.0;
    constexpr size_t glide = 2400; // 50 ms
    PreDelayRig rig (sr);

    // 233 Hz: 2400 samples is not a whole number of cycles, so a jump would show as a step.
    std::vector<float> sine (static_cast<size_t> (0.3 * sr));
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.5f * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * 233.0 * static_cast<double> (i) / sr));

    const size_t change = 4800;
    std::vector<float> before (sine.begin(), sine.begin() + static_cast<long> (change));
    std::vector<float> after (sine.begin() + static_cast<long> (change), sine.end());
    auto out = rig.run (before);
    rig.set ("predelay_ms", 50.0f);
    const auto tail = rig.run (after);
    out.insert (out.end(), tail.begin(), tail.end());

    float steepestInput = 0.0f, steepestOutput = 0.0f;
    for (size_t i = 1; i < sine.size(); ++i)
    {
        steepestInput = std::max (steepestInput, std::abs (sine[i] - sine[i - 1]));
        steepestOutput = std::max (steepestOutput, std::abs (out[i] - out[i - 1]));
        ASSERT_TRUE (std::isfinite (out[i]));
    }
    EXPECT_LE (steepestOutput, steepestInput * 1.001f);

    // The delay grows by one sample per sample while it glides, so the output holds the last
    // sample before the change (the pitch drops to nothing); afterwards it is 2400 samples late.
    for (size_t i = change; i < change + glide - 1; ++i)
        ASSERT_NEAR (out[i], sine[change - 1], 1.0e-5f) << i;
    for (size_t i = change + glide; i < out.size(); ++i)
        ASSERT_NEAR (out[i], sine[i - glide], 1.0e-5f) << i;
}

TEST (PreDelay, ReleaseClearsTheLinesAndFinishesTheGlide)
{
    PreDelayRig rig (48000.0);
    rig.set ("predelay_ms", 10.0f);

    juce::Random noise (7);
    std::vector<float> loud (9600);
    for (auto& s : loud)
        s = noise.nextFloat() * 2.0f - 1.0f;
    rig.run (loud);

    rig.set ("predelay_ms", 20.0f);
    rig.run (std::vector<float> (64, 0.5f)); // the glide towards 20 ms has begun
    rig.preDelay.release();

    std::vector<float> impulse (2400, 0.0f);
    impulse[0] = 1.0f;
    expectImpulseAt (rig.run (impulse), 960.0);
}
