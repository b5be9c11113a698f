/*
 * Chains SHA-256 digests into seeded values: forEachValue hashes and hands each value with its
 * index to a callback. The plain Generate stores the values. The cross-seeded Generate stores the
 * seed's values, then blends the inverted seed's values into them in place.
 */
#include "ShaRandom.h"

#include "Sha256.h"

#include <algorithm>
#include <array>

namespace AudioLib
{
namespace
{
    // Calls use (j, value) for the first count values of the seed's sequence, hashing only the
    // digests those values need.
    template <typename Use>
    void forEachValue (std::int64_t seed, std::size_t count, Use&& use) noexcept
    {
        std::array<std::uint8_t, 8> message;
        const auto bits = static_cast<std::uint64_t> (seed);

        for (std::size_t k = 0; k < message.size(); ++k)
            message[k] = static_cast<std::uint8_t> (bits >> (8 * k));

        Sha256::Digest digest {};

        for (std::size_t j = 0; j < count; ++j)
        {
            // Each 32-byte digest gives eight 4-byte words, so j = 10 falls in the second digest,
            // word 2, bytes 8 to 11.
            const auto word = j % 8;

            if (word == 0)
            {
                digest = Sha256::Hash (message.data(), message.size());
                std::copy (digest.begin(), digest.begin() + 8, message.begin());
            }

            const auto* b = digest.data() + 4 * word;
            const auto u = std::uint32_t (b[0]) | (std::uint32_t (b[1]) << 8) | (std::uint32_t (b[2]) << 16) | (std::uint32_t (b[3]) << 24);
            // Dividing by 2^32 - 1 gives values from 0 to 1 inclusive.
            use (j, u / 4294967295.0);
        }
    }
} // namespace

void ShaRandom::Generate (std::int64_t seed, std::span<double> values) noexcept
{
    forEachValue (seed, values.size(), [values] (std::size_t j, double v) { values[j] = v; });
}

void ShaRandom::Generate (std::int64_t seed, std::span<double> values, double crossSeed) noexcept
{
    Generate (seed, values);
    // Runs after Generate, since the blend reads the values already stored.
    forEachValue (~seed, values.size(), [values, crossSeed] (std::size_t j, double q)
                  { values[j] = values[j] * (1.0 - crossSeed) + q * crossSeed; });
}
} // namespace AudioLib
