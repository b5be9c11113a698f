#include "dsp/reverb/cloudseed/OnePoleLowPass.h"

#include "dsp/reverb/ReverbTestTools.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

TEST (AudioLibOnePoleLowPass, ThreeDecibelsDownAtTheCutoff)
{
    // A first-order low-pass passes DC and is 1/√2 down at its cutoff.
    for (double cutoff : { 100.0, 1000.0, 10000.0 })
    {
        AudioLib::OnePoleLowPass filter (48000.0, cutoff);
        const auto ir = velvra::test::impulseResponse (1 << 16, [&] (double* b, int n) { filter.Process (b, b, n); });
        EXPECT_NEAR (velvra::test::magnitudeAt (ir, cutoff, 48000.0), std::sqrt (0.5), 1e-6) << cutoff;
        EXPECT_NEAR (velvra::test::magnitudeAt (ir, 0.0, 48000.0), 1.0, 1e-6) << cutoff;
    }
}

TEST (AudioLibOnePoleLowPass, CutoffAtOrAboveNyquistActsAs0499TimesTheRate)
{
    AudioLib::OnePoleLowPass clamped (48000.0, 30000.0);
    AudioLib::OnePoleLowPass reference (48000.0, 0.499 * 48000.0);
    const auto a = velvra::test::impulseResponse (64, [&] (double* b, int n) { clamped.Process (b, b, n); });
    const auto b = velvra::test::impulseResponse (64, [&] (double* x, int n) { reference.Process (x, x, n); });
    EXPECT_EQ (a, b);
}

TEST (AudioLibOnePoleLowPass, SilenceSettlesToExactZeroFromEitherSign)
{
    // Fed zeros, the tail decays geometrically until it is below 1e-12 and then is exactly 0;
    // a negative tail mirrors a positive one instead of being cut at once.
    std::vector<double> tails[2];

    for (int sign = 0; sign < 2; ++sign)
    {
        AudioLib::OnePoleLowPass filter (48000.0, 200.0);
        tails[sign] = velvra::test::impulseResponse (48000, [&] (double* b, int n)
                                                     {
                                                         b[0] = sign == 0 ? 1.0 : -1.0;
                                                         filter.Process (b, b, n);
                                                     });
    }

    for (size_t i = 0; i < tails[0].size(); ++i)
        ASSERT_EQ (tails[1][i], -tails[0][i]) << i;

    const auto firstZero = std::find (tails[0].begin(), tails[0].end(), 0.0);
    ASSERT_NE (firstZero, tails[0].end());
    EXPECT_LT (std::abs (*(firstZero - 1)), 1e-12);
    EXPECT_GE (std::abs (*(firstZero - 2)), 1e-12);
    EXPECT_TRUE (std::all_of (firstZero, tails[0].end(), velvra::test::isSilent));
}

TEST (AudioLibOnePoleLowPass, FiltersRunTogetherMatchEachRunAloneExactly)
{
    // Every group size, chunks that are not multiples of four, different cutoffs and signs, and
    // inputs that fall silent so the settling to exact zero happens inside the shared loop.
    constexpr int kChunk = 37;
    constexpr int kChunks = 400;

    for (int count = 1; count <= AudioLib::OnePoleLowPass::kMaxTogether; ++count)
    {
        std::vector<AudioLib::OnePoleLowPass> together, alone;
        std::vector<std::vector<double>> sharedBuffers (static_cast<size_t> (count), std::vector<double> (kChunk));
        std::vector<std::vector<double>> ownBuffers = sharedBuffers;

        for (int k = 0; k < count; ++k)
        {
            together.emplace_back (48000.0, 150.0 + 1700.0 * k);
            alone.emplace_back (48000.0, 150.0 + 1700.0 * k);
        }

        for (int c = 0; c < kChunks; ++c)
        {
            std::vector<AudioLib::OnePoleLowPass*> filters;
            std::vector<double*> buffers;

            for (int k = 0; k < count; ++k)
            {
                const auto kk = static_cast<size_t> (k);

                for (int i = 0; i < kChunk; ++i)
                {
                    const int t = c * kChunk + i;
                    // Filter k hears a burst of alternating sign, then silence from sample 200·k on.
                    const double x = t < 200 * (k + 1) ? (k % 2 == 0 ? 1.0 : -0.5) * std::sin (0.01 * t * (k + 1)) : (k % 3 == 0 ? -0.0 : 0.0);
                    sharedBuffers[kk][static_cast<size_t> (i)] = ownBuffers[kk][static_cast<size_t> (i)] = x;
                }

                filters.push_back (&together[kk]);
                buffers.push_back (sharedBuffers[kk].data());
                alone[kk].Process (ownBuffers[kk].data(), ownBuffers[kk].data(), kChunk);
            }

            AudioLib::OnePoleLowPass::ProcessTogether (filters.data(), buffers.data(), count, kChunk);

            for (size_t k = 0; k < static_cast<size_t> (count); ++k)
                for (size_t i = 0; i < kChunk; ++i)
                    ASSERT_EQ (std::bit_cast<std::uint64_t> (sharedBuffers[k][i]), std::bit_cast<std::uint64_t> (ownBuffers[k][i]))
                        << "count " << count << ", filter " << k << ", chunk " << c << ", sample " << i;
        }

        // Every filter has settled to exactly zero by the end.
        for (const auto& buffer : sharedBuffers)
            EXPECT_TRUE (std::all_of (buffer.begin(), buffer.end(), velvra::test::isSilent)) << count;
    }
}
