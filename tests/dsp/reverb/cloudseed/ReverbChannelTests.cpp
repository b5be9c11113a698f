#include "dsp/reverb/cloudseed/ReverbChannel.h"

#include "dsp/reverb/cloudseed/ShaRandom.h"

#include "dsp/reverb/ReverbTestTools.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
using CloudSeed::ChannelLR;
using CloudSeed::Parameter;
using CloudSeed::ReverbChannel;

void apply (ReverbChannel& channel, std::initializer_list<std::pair<Parameter, double>> settings)
{
    for (const auto& [parameter, value] : settings)
        channel.SetParameter (parameter, value);
}

// A changed delay takes effect at a modulator's next update (every 8 samples): run a little
// silence after configuring so that the first test sample meets the new settings.
void settle (ReverbChannel& channel)
{
    const std::vector<double> silence (64, 0.0);
    channel.Process (silence.data(), 64);
}

// The "Hall" style as the reverb engine configures it (seeds first), at size 0.5, diffusion 0.7,
// damping 0, no pre-delay and no input filters, with the line decay given directly in seconds.
void configureHall (ReverbChannel& channel, double decaySeconds)
{
    const double n = std::sqrt (std::clamp ((decaySeconds - 0.1) / 19.9, 0.0, 1.0));

    apply (channel, { { Parameter::tapSeed, 1150 }, { Parameter::earlyDiffusionSeed, 189 }, { Parameter::lineSeed, 337 },
                      { Parameter::lateDiffusionSeed, 501 }, { Parameter::crossSeed, 0.5 },
                      { Parameter::tapGain, 1.0 }, { Parameter::tapDecay, 0.86 }, { Parameter::earlyDiffusionEnabled, 1 },
                      { Parameter::lateDiffusionEnabled, 1 }, { Parameter::dryOut, 0.0 }, { Parameter::preDelayOut, 0.0 },
                      { Parameter::interpolation, 1 }, { Parameter::lateStageTap, 1 },
                      { Parameter::tapCount, 45 }, { Parameter::tapLength, 400 }, { Parameter::earlyDiffusionStages, 7 },
                      { Parameter::earlyDiffusionDelay, 61 }, { Parameter::lineCount, 10 }, { Parameter::lateDiffusionStages, 6 },
                      { Parameter::lateDiffusionDelay, 73 }, { Parameter::earlyModAmount, 1.0 }, { Parameter::earlyModRate, 0.15056 },
                      { Parameter::lineModAmount, 0.75 }, { Parameter::lineModRate, 0.10921 }, { Parameter::lateModAmount, 1.0 },
                      { Parameter::lateModRate, 0.15056 },
                      { Parameter::lineDelay, 258 }, { Parameter::lineDecay, decaySeconds },
                      { Parameter::lateDiffusionFeedback, 0.55 + 0.37 * n }, { Parameter::earlyDiffusionFeedback, 0.7 },
                      { Parameter::cutoffEnabled, 1 }, { Parameter::cutoffFrequency, 20000 },
                      { Parameter::earlyOut, 1.0 }, { Parameter::lineOut, 1.0 }, { Parameter::preDelay, 0 },
                      { Parameter::highPassEnabled, 0 }, { Parameter::lowPassEnabled, 0 } });
    settle (channel);
}

// A bare network for measuring the lines: no pre-delay, a single direct tap, no diffusion,
// filters or modulation; only the line signal reaches the output.
void configureBareLines (ReverbChannel& channel, int lineCount, double lineDelayMs, double decaySeconds, bool lateStageTap)
{
    apply (channel, { { Parameter::preDelay, 0 }, { Parameter::tapCount, 1 }, { Parameter::tapGain, 0.0 },
                      { Parameter::lineCount, lineCount }, { Parameter::lineSeed, 337 }, { Parameter::lateStageTap, lateStageTap ? 1.0 : 0.0 },
                      { Parameter::lineDelay, lineDelayMs }, { Parameter::lineDecay, decaySeconds }, { Parameter::lineOut, 1.0 } });
    settle (channel);
}

// Feeds input through the channel in chunks of at most chunkSize (and 2048) samples.
std::vector<double> render (ReverbChannel& channel, const std::vector<double>& input, int chunkSize)
{
    std::vector<double> out (input.size());
    const int step = std::min (chunkSize, CloudSeed::kMaxChunkSize);

    for (size_t start = 0; start < input.size(); start += static_cast<size_t> (step))
    {
        const int n = static_cast<int> (std::min (input.size() - start, static_cast<size_t> (step)));
        channel.Process (input.data() + start, n);
        std::copy (channel.GetOutput(), channel.GetOutput() + n, out.begin() + static_cast<std::ptrdiff_t> (start));
    }

    return out;
}

std::vector<double> noiseBurst (int burstSamples, int totalSamples, juce::int64 seed)
{
    juce::Random random (seed);
    std::vector<double> x (static_cast<size_t> (totalSamples), 0.0);

    for (int i = 0; i < burstSamples; ++i)
        x[static_cast<size_t> (i)] = 0.5 * (random.nextDouble() * 2.0 - 1.0);

    return x;
}

std::vector<double> impulse (int totalSamples)
{
    std::vector<double> x (static_cast<size_t> (totalSamples), 0.0);
    x[0] = 1.0;
    return x;
}

// Reverberation time from the Schroeder energy decay: the -5 to -25 dB slope extrapolated to 60 dB.
double decayTimeSeconds (const std::vector<double>& out, double sampleRate)
{
    std::vector<double> edc (out.size() + 1, 0.0);

    for (size_t i = out.size(); i-- > 0;)
        edc[i] = edc[i + 1] + out[i] * out[i];

    const auto timeAt = [&] (double dB)
    {
        const double level = edc[0] * std::pow (10.0, dB / 10.0);
        const auto it = std::find_if (edc.begin(), edc.end(), [level] (double e) { return e < level; });
        return static_cast<double> (it - edc.begin()) / sampleRate;
    };

    return 3.0 * (timeAt (-25.0) - timeAt (-5.0));
}

double energy (const std::vector<double>& x, size_t from, size_t to)
{
    double sum = 0.0;

    for (size_t i = from; i < to; ++i)
        sum += x[i] * x[i];

    return sum;
}
} // namespace

TEST (CloudSeedReverbChannel, TailLengthTracksTheDecay)
{
    // The line decay sets -60 dB per line pass over the decay time; the diffusers inside the
    // loop lengthen every pass, so the measured tail is longer, but it must scale with the
    // setting.
    double measured[2] {};
    const double decays[2] { 1.0, 4.0 };

    for (int k = 0; k < 2; ++k)
    {
        juce::Random phases (11);
        ReverbChannel channel (48000, ChannelLR::left, phases);
        configureHall (channel, decays[k]);
        const auto out = render (channel, impulse (static_cast<int> ((2.0 * decays[k] + 1.0) * 48000)), 256);

        ASSERT_TRUE (std::all_of (out.begin(), out.end(), velvra::test::isCleanSample));
        measured[k] = decayTimeSeconds (out, 48000.0);
        EXPECT_GT (measured[k], decays[k]) << decays[k];
        EXPECT_LT (measured[k], 3.5 * decays[k]) << decays[k];
    }

    EXPECT_NEAR (measured[1] / measured[0], 4.0, 1.0);
}

TEST (CloudSeedReverbChannel, StaysCleanAndDecaysAtEveryRateAndBlockSize)
{
    for (int rate : { 44100, 48000, 96000 })
    {
        for (int block : { 1, 64, 4096 })
        {
            juce::Random phases (12);
            ReverbChannel channel (rate, ChannelLR::right, phases);
            configureHall (channel, 0.3);
            const auto out = render (channel, noiseBurst (rate / 10, rate * 2, 3), block);

            ASSERT_TRUE (std::all_of (out.begin(), out.end(), velvra::test::isCleanSample)) << rate << " / " << block;

            const auto quarter = static_cast<size_t> (rate / 4);
            const double early = energy (out, 0, quarter);
            const double late = energy (out, out.size() - quarter, out.size());
            EXPECT_GT (early, 0.0) << rate << " / " << block;
            EXPECT_LT (late, early * 1e-3) << rate << " / " << block;
        }
    }
}

TEST (CloudSeedReverbChannel, ChunkingDoesNotChangeTheOutputWithoutLineFeedback)
{
    // Only the lines' loop is closed a chunk late; with a decay of 0 (no line feedback) every
    // other path, modulated ones included, is independent of the chunk length.
    std::vector<double> reference;

    for (int chunk : { 2048, 1, 64, 1000 })
    {
        juce::Random phases (13);
        ReverbChannel channel (48000, ChannelLR::right, phases);
        configureHall (channel, 0.0);
        apply (channel, { { Parameter::dryOut, 0.3 }, { Parameter::preDelayOut, 0.2 }, { Parameter::preDelay, 12.0 },
                          { Parameter::highPassEnabled, 1 }, { Parameter::highPass, 80.0 },
                          { Parameter::lowPassEnabled, 1 }, { Parameter::lowPass, 9000.0 } });
        const auto out = render (channel, noiseBurst (4800, 24000, 4), chunk);

        if (reference.empty())
            reference = out;
        else
            EXPECT_EQ (out, reference) << "chunk " << chunk;
    }
}

TEST (CloudSeedReverbChannel, SilenceAfterTheTailAndAfterClearBuffers)
{
    juce::Random phases (14);
    ReverbChannel channel (48000, ChannelLR::left, phases);
    configureHall (channel, 0.3);
    apply (channel, { { Parameter::highPassEnabled, 1 }, { Parameter::highPass, 100.0 } });

    // The tail sinks below the 24-bit floor (2^-24) within a few seconds.
    const auto out = render (channel, noiseBurst (9600, 48000 * 6, 5), 512);
    const auto lastSecond = out.end() - 48000;
    EXPECT_TRUE (std::all_of (lastSecond, out.end(), [] (double x) { return std::abs (x) < 0x1p-24; }));

    render (channel, noiseBurst (4800, 9600, 6), 512);
    channel.ClearBuffers();
    const auto cleared = render (channel, std::vector<double> (9600, 0.0), 512);
    EXPECT_TRUE (std::all_of (cleared.begin(), cleared.end(), velvra::test::isSilent));
}

TEST (CloudSeedReverbChannel, InputBelowTheGateReachesOnlyTheDryTerm)
{
    juce::Random phases (15);
    ReverbChannel channel (48000, ChannelLR::left, phases);
    configureHall (channel, 2.0);
    apply (channel, { { Parameter::dryOut, 0.5 }, { Parameter::preDelayOut, 1.0 } });

    std::vector<double> quiet (9600);

    for (size_t i = 0; i < quiet.size(); ++i)
        quiet[i] = 3.0e-5 * std::sin (0.01 * static_cast<double> (i));

    const auto out = render (channel, quiet, 480);

    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ (out[i], 0.5 * quiet[i]) << i;
}

TEST (CloudSeedReverbChannel, LineFeedbackLosesSixtyDecibelsOverTheDecayTime)
{
    // One line, its delay output heard directly: echoes recur every line delay + chunk, each
    // scaled by 10^(-3 × delay / decay samples). 60 s of decay over about 1 s of delay gives
    // about 0.891 per pass.
    juce::Random phases (16);
    ReverbChannel channel (48000, ChannelLR::left, phases);
    std::array<double, 36> s;
    AudioLib::ShaRandom::Generate (337, s, 0.0);
    configureBareLines (channel, 1, 1000.0 / (s[0] + 0.5), 60.0, false);

    const auto out = render (channel, impulse (48000 * 5), 2048);

    std::vector<size_t> echoes;

    for (size_t i = 0; i < out.size(); ++i)
        if (std::abs (out[i]) > 1e-3)
            echoes.push_back (i);

    ASSERT_GE (echoes.size(), 3u);
    const auto delay = static_cast<double> (echoes[0]);
    EXPECT_NEAR (delay, 48000.0, 2.0);
    EXPECT_EQ (echoes[1] - echoes[0], echoes[0] + 2048);
    EXPECT_EQ (echoes[2] - echoes[1], echoes[0] + 2048);

    const double expected = std::pow (10.0, -3.0 * delay / (60.0 * 48000.0));
    EXPECT_NEAR (expected, 0.891, 1e-3);
    EXPECT_NEAR (out[echoes[1]] / out[echoes[0]], expected, 1e-5);
    EXPECT_NEAR (out[echoes[2]] / out[echoes[1]], expected, 1e-5);
}

TEST (CloudSeedReverbChannel, LineSumIsScaledByOneOverRootOfTheLineCount)
{
    // With the late-stage tap, no diffusion and no feedback every line outputs the early signal
    // itself, so n lines sum to n / √n = √n times it.
    for (int count : { 1, 5, 12 })
    {
        juce::Random phases (17);
        ReverbChannel channel (48000, ChannelLR::left, phases);
        configureBareLines (channel, count, 100.0, 0.0, true);
        const auto out = render (channel, impulse (64), 64);

        EXPECT_NEAR (out[0], std::sqrt (static_cast<double> (count)), 1e-12) << count;
        EXPECT_TRUE (std::all_of (out.begin() + 1, out.end(), velvra::test::isSilent));
    }
}

TEST (CloudSeedReverbChannel, LeftAndRightShareEarlyStagesAndSplitLinesByTheCrossSeed)
{
    // Without modulation the start phases do not matter, so only the seeds can tell the sides
    // apart: the cross seed reaches the right channel's lines only.
    struct Case { double cross; Parameter heard; bool equal; };
    const Case cases[] { { 0.5, Parameter::earlyOut, true }, { 0.5, Parameter::lineOut, false }, { 0.0, Parameter::lineOut, true } };

    for (const auto& c : cases)
    {
        std::vector<double> outs[2];

        for (auto side : { ChannelLR::left, ChannelLR::right })
        {
            juce::Random phases (side == ChannelLR::left ? 18 : 19);
            ReverbChannel channel (48000, side, phases);
            configureHall (channel, 1.5);
            apply (channel, { { Parameter::earlyModAmount, 0.0 }, { Parameter::lineModAmount, 0.0 }, { Parameter::lateModAmount, 0.0 },
                              { Parameter::crossSeed, c.cross }, { Parameter::earlyOut, 0.0 }, { Parameter::lineOut, 0.0 },
                              { c.heard, 1.0 } });
            outs[static_cast<int> (side)] = render (channel, noiseBurst (2400, 48000, 7), 512);
        }

        EXPECT_EQ (outs[0] == outs[1], c.equal) << "cross " << c.cross << " parameter " << static_cast<int> (c.heard);
    }
}

TEST (CloudSeedReverbChannel, SeededPhaseSourceMakesRendersReproducible)
{
    const auto renderWith = [] (juce::int64 constructionSeed, juce::int64 redrawSeed)
    {
        juce::Random phases (constructionSeed);
        ReverbChannel channel (48000, ChannelLR::left, phases);

        if (redrawSeed != 0)
        {
            juce::Random redraw (redrawSeed);
            channel.DrawModulatorPhases (redraw);
        }

        configureHall (channel, 1.0);
        return render (channel, noiseBurst (2400, 24000, 8), 256);
    };

    const auto a = renderWith (42, 0);
    EXPECT_EQ (renderWith (42, 0), a);
    EXPECT_NE (renderWith (43, 0), a);
    EXPECT_EQ (renderWith (7, 42), a);
}

TEST (CloudSeedReverbChannel, ParameterAndSeedChangesMidStreamNeitherAllocateNorBlowUp)
{
    juce::Random phases (20);
    ReverbChannel channel (48000, ChannelLR::right, phases);
    configureHall (channel, 3.0);
    const auto input = noiseBurst (48000, 48000, 9);

    // Applied values per parameter index, cycled through while audio runs: seeds, counts at
    // their limits, the cross seed, filters, flags.
    const double changes[ReverbChannel::kParameterCount] {
        0.0, 150.0, 300.0, 4000.0, 50.0, 500.0, 0.3, 0.2, 0.0, 8.0, 100.0, 0.8, 12.0, 1000.0, 20.0, 0.0, 8.0, 100.0, 0.9,
        0.0, 200.0, 0.5, 8000.0, 3000.0, 2.5, 5.0, 2.5, 5.0, 2.5, 5.0, 777777.0, 4242.0, 999999.0, 123456.0, 1.0,
        0.2, 0.2, 0.7, 0.9, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0
    };

    std::vector<double> out (input.size());
    velvra::test::ScopedAllocationCount allocations;

    for (int step = 0; step < 2 * ReverbChannel::kParameterCount; ++step)
    {
        const int index = step % ReverbChannel::kParameterCount;
        const bool seed = index >= static_cast<int> (Parameter::tapSeed) && index <= static_cast<int> (Parameter::crossSeed);
        const double value = step >= ReverbChannel::kParameterCount && seed ? changes[index] * 0.5 : changes[index];
        channel.SetParameter (static_cast<Parameter> (index), value);

        if (step == ReverbChannel::kParameterCount)
        {
            channel.DrawModulatorPhases (phases);
            channel.ClearBuffers();
        }

        const size_t start = static_cast<size_t> (step) * 500;
        channel.Process (input.data() + start, 500);
        std::copy (channel.GetOutput(), channel.GetOutput() + 500, out.begin() + static_cast<std::ptrdiff_t> (start));
    }

    if (velvra::test::ScopedAllocationCount::isAvailable())
    {
        EXPECT_EQ (allocations.count(), 0);
    }

    EXPECT_TRUE (std::all_of (out.begin(), out.end(), velvra::test::isCleanSample));
    EXPECT_LT (*std::max_element (out.begin(), out.end()), 50.0);
}
