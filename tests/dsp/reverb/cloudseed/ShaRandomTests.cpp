/*
 * Checks the seeded generator against a sequence rebuilt independently from the framework's
 * SHA-256, and checks how a cross seed mixes a seed's sequence with its inverted seed's. The
 * reference and the two generate wrappers each return a vector of the requested length, so every
 * test compares them value by value.
 */
#include "dsp/reverb/cloudseed/ShaRandom.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

#include <vector>

namespace
{
// The sequence of a seed built with the framework's SHA-256: count / 8 + 1 chained digests of
// the 8-byte little-endian seed, read as little-endian 32-bit words over 4294967295.
std::vector<double> referenceSequence (std::int64_t seed, int count)
{
    // The cast keeps the two's-complement bits, so seed -337 hashes its eight stored bytes
    // unchanged.
    const auto bits = static_cast<std::uint64_t> (seed);
    std::uint8_t seedBytes[8];

    for (int k = 0; k < 8; ++k)
        seedBytes[k] = static_cast<std::uint8_t> (bits >> (8 * k));

    juce::MemoryBlock message (seedBytes, sizeof (seedBytes));

    juce::MemoryBlock stream;

    // Each 32-byte digest holds eight 32-bit words, so count / 8 + 1 digests always cover count
    // values; 24 values take four digests.
    for (int h = 0; h < count / 8 + 1; ++h)
    {
        const auto digest = juce::SHA256 (message).getRawData();
        stream.append (digest.getData(), digest.getSize());
        // Each later digest hashes only the first 8 bytes of the previous digest, so the message
        // stays the seed's length.
        message.replaceAll (digest.getData(), 8);
    }

    const auto* bytes = static_cast<const std::uint8_t*> (stream.getData());
    std::vector<double> values;

    for (int j = 0; j < count; ++j)
    {
        const auto* b = bytes + 4 * j;
        const auto u = std::uint32_t (b[0]) | (std::uint32_t (b[1]) << 8) | (std::uint32_t (b[2]) << 16) | (std::uint32_t (b[3]) << 24);
        // Dividing by 4294967295 sends the largest word to exactly 1.0, which is why the range
        // check below includes both 0 and 1.
        values.push_back (u / 4294967295.0);
    }

    return values;
}

std::vector<double> generate (std::int64_t seed, int count)
{
    std::vector<double> values (static_cast<size_t> (count));
    AudioLib::ShaRandom::Generate (seed, values);
    return values;
}

std::vector<double> generate (std::int64_t seed, int count, double cross)
{
    std::vector<double> values (static_cast<size_t> (count));
    AudioLib::ShaRandom::Generate (seed, values, cross);
    return values;
}
} // namespace

TEST (AudioLibShaRandom, SequencesFollowTheChainedDigests)
{
    struct Case { std::int64_t seed; int count; };
    const Case cases[] { { 23456, 24 }, { 1, 8 }, { 0, 1 }, { 1150, 100 }, { -337, 36 }, { 501 * 12, 9 } };

    for (const auto& c : cases)
    {
        const auto values = generate (c.seed, c.count);
        const auto expected = referenceSequence (c.seed, c.count);

        for (size_t j = 0; j < values.size(); ++j)
        {
            EXPECT_EQ (values[j], expected[j]) << "seed " << c.seed << " value " << j;
            EXPECT_TRUE (values[j] >= 0.0 && values[j] <= 1.0);
        }
    }
}

TEST (AudioLibShaRandom, CrossSeedBlendsTheInvertedSeedsSequence)
{
    const std::int64_t seed = 189;
    const auto own = generate (seed, 24);
    const auto inverted = generate (~seed, 24);

    EXPECT_EQ (generate (seed, 24, 0.0), own);
    EXPECT_EQ (generate (seed, 24, 1.0), inverted);

    const auto blend = generate (seed, 24, 0.25);

    for (size_t j = 0; j < blend.size(); ++j)
        EXPECT_NEAR (blend[j], 0.75 * own[j] + 0.25 * inverted[j], 1e-15);

    EXPECT_NE (own, inverted);
}
