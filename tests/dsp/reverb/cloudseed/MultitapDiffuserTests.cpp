/*
 * Tests a seeded multitap diffuser against a tap table rebuilt here from the same random sequence,
 * and checks that the tap gain crossfades between the dry impulse and the taps. The helper
 * configures a diffuser and calls Update so the settings take effect. It then feeds one unit
 * impulse through whole chunks and concatenates the outputs into an impulse response of at least
 * length + 1 samples.
 */
#include "dsp/reverb/cloudseed/MultitapDiffuser.h"

#include "dsp/reverb/cloudseed/ShaRandom.h"

#include "dsp/reverb/ReverbTestTools.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int kBuffer = 48000;

std::vector<double> multitapImpulse (int count, int length, double gain, double decay, std::int64_t seed)
{
    CloudSeed::MultitapDiffuser taps (kBuffer);
    taps.SetSeed (seed);
    taps.SetTapCount (count);
    taps.SetTapLength (length);
    taps.SetTapGain (gain);
    taps.SetTapDecay (decay);
    taps.Update();

    std::vector<double> ir;
    std::vector<double> input (CloudSeed::kMaxChunkSize, 0.0);
    input[0] = 1.0;

    while (ir.size() < static_cast<size_t> (length + 1))
    {
        taps.Process (input.data(), CloudSeed::kMaxChunkSize);
        ir.insert (ir.end(), taps.GetOutput(), taps.GetOutput() + CloudSeed::kMaxChunkSize);
        // Only the first chunk carries the impulse; later chunks are silence, so the tail is read
        // without a second hit.
        input[0] = 0.0;
    }

    return ir;
}
} // namespace

TEST (CloudSeedMultitapDiffuser, ImpulseResponseFollowsTheSeededTapTable)
{
    // Expected taps from the tap formulas: positions spread by the weights v + 0.1, gains from
    // the next count values, decaying by 10^(-2 decay p / (last + 1)), halved at 50 taps, and the
    // tap at 0 weighted 1 - gain.
    struct Case { int count; int length; double gain; double decay; };
    // The first case has only the tap at 0, so its response is 1 - 0.3 = 0.7 at sample 0 and
    // silence after. Counts 49 and 50 bracket the halving, and decay 0 makes the decay factor 10^0
    // = 1.
    const Case cases[] { { 1, 100, 0.3, 0.0 }, { 18, 13200, 1.0, 0.86 }, { 49, 19200, 0.8, 0.5 }, { 50, 19200, 0.8, 0.5 } };

    for (const auto& c : cases)
    {
        std::array<double, 100> v;
        AudioLib::ShaRandom::Generate (1150, v, 0.0);

        double weightSum = 0.0;
        for (int t = 0; t < c.count; ++t)
            weightSum += v[static_cast<size_t> (t)] + 0.1;

        std::vector<int> positions { 0 };
        // Positions accumulate truncated shares of the length, and the weights from t = 1 sum to
        // less than weightSum. The last tap therefore lands at or before length and fits in the
        // buffer of length + 1.
        for (int t = 1; t < c.count; ++t)
            positions.push_back (positions.back() + static_cast<int> ((v[static_cast<size_t> (t)] + 0.1) * c.length / weightSum));

        const double scale = c.count == 50 ? 0.5 : 1.0;
        std::vector<double> expected (static_cast<size_t> (c.length + 1), 0.0);

        for (int t = 0; t < c.count; ++t)
        {
            const auto p = positions[static_cast<size_t> (t)];
            const double g = t == 0 ? 1.0 - c.gain
                                    : scale * (2.0 * v[static_cast<size_t> (c.count + t)] - 1.0)
                                          * std::pow (10.0, -2.0 * c.decay * p / (positions.back() + 1)) * c.gain;
            expected[static_cast<size_t> (p)] += g;
        }

        const auto ir = multitapImpulse (c.count, c.length, c.gain, c.decay, 1150);

        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_NEAR (ir[i], expected[i], 1e-12) << "count " << c.count << " sample " << i;
    }
}

TEST (CloudSeedMultitapDiffuser, GainZeroPassesTheInputAndGainOneRemovesIt)
{
    const auto dry = multitapImpulse (18, 13200, 0.0, 0.86, 1150);
    EXPECT_EQ (dry[0], 1.0);
    // With gain 0 every later tap is scaled by 0 and tap 0 weighs 1 - 0 = 1, so only the dry
    // impulse remains.
    EXPECT_TRUE (std::all_of (dry.begin() + 1, dry.end(), velvra::test::isSilent));

    const auto wet = multitapImpulse (18, 13200, 1.0, 0.86, 1150);
    EXPECT_EQ (wet[0], 0.0);
    EXPECT_GT (std::count_if (wet.begin(), wet.end(), [] (double x) { return ! velvra::test::isSilent (x); }), 10);
}
