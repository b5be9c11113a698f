/*
 * Computes the SHA-256 digest without the heap. Whole 64-byte blocks are compressed straight from
 * the message, and the leftover bytes go into a padded tail of one or two blocks on the stack. The
 * eight state words are then written out big-endian. compress does the per-block work for both
 * paths.
 */
#include "Sha256.h"

#include <cstring>

namespace AudioLib
{
namespace
{
    constexpr std::uint32_t kRoundConstants[64] {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2
    };

    constexpr std::uint32_t kInitialHash[8] {
        0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19
    };

    // Every call here passes a shift between 2 and 25, so neither shift reaches 32.
    constexpr std::uint32_t rotr (std::uint32_t x, int n) noexcept
    {
        return (x >> n) | (x << (32 - n));
    }

    void compress (std::uint32_t (&hash)[8], const std::uint8_t* block) noexcept
    {
        std::uint32_t w[64];

        // Each of the first sixteen words is four message bytes read big-endian, whatever the
        // machine's byte order.
        for (int t = 0; t < 16; ++t)
        {
            const auto* b = block + 4 * t;
            w[t] = (std::uint32_t (b[0]) << 24) | (std::uint32_t (b[1]) << 16) | (std::uint32_t (b[2]) << 8) | b[3];
        }

        // The remaining 48 words are derived from earlier ones; all additions wrap modulo 2^32 as
        // unsigned arithmetic.
        for (int t = 16; t < 64; ++t)
        {
            const auto s0 = rotr (w[t - 15], 7) ^ rotr (w[t - 15], 18) ^ (w[t - 15] >> 3);
            const auto s1 = rotr (w[t - 2], 17) ^ rotr (w[t - 2], 19) ^ (w[t - 2] >> 10);
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }

        auto a = hash[0], b = hash[1], c = hash[2], d = hash[3];
        auto e = hash[4], f = hash[5], g = hash[6], h = hash[7];

        for (int t = 0; t < 64; ++t)
        {
            const auto t1 = h + (rotr (e, 6) ^ rotr (e, 11) ^ rotr (e, 25)) + ((e & f) ^ (~e & g)) + kRoundConstants[t] + w[t];
            const auto t2 = (rotr (a, 2) ^ rotr (a, 13) ^ rotr (a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }

        // Adding the block's result to the incoming state chains each block to the ones before it.
        hash[0] += a; hash[1] += b; hash[2] += c; hash[3] += d;
        hash[4] += e; hash[5] += f; hash[6] += g; hash[7] += h;
    }
} // namespace

Sha256::Digest Sha256::Hash (const std::uint8_t* message, std::size_t numBytes) noexcept
{
    std::uint32_t hash[8];
    std::memcpy (hash, kInitialHash, sizeof (hash));

    std::size_t offset = 0;

    // offset never passes numBytes, so the unsigned difference cannot wrap; an empty message skips
    // the loop.
    for (; numBytes - offset >= 64; offset += 64)
        compress (hash, message + offset);

    // Padding: the remaining bytes, a 1 bit, zeros, and the message length in bits as a
    // big-endian 64-bit number ending the last 64-byte block.
    std::uint8_t tail[128] {};
    const auto remaining = numBytes - offset;

    if (remaining > 0)
        std::memcpy (tail, message + offset, remaining);

    tail[remaining] = 0x80;
    // The length needs the last 8 bytes after the 0x80 marker. 55 leftover bytes put the marker at
    // 55 and fit one block, while 56 put it at 56 and need a second. An empty message gives a
    // single block starting with 0x80.
    const std::size_t tailLength = remaining < 56 ? 64 : 128;
    const auto bitLength = static_cast<std::uint64_t> (numBytes) * 8;

    for (std::size_t i = 0; i < 8; ++i)
        tail[tailLength - 1 - i] = static_cast<std::uint8_t> (bitLength >> (8 * i));

    for (std::size_t block = 0; block < tailLength; block += 64)
        compress (hash, tail + block);

    Digest digest;

    // Big-endian per word: the top byte of hash[0] becomes digest[0].
    for (std::size_t i = 0; i < 8; ++i)
        for (std::size_t k = 0; k < 4; ++k)
            digest[4 * i + k] = static_cast<std::uint8_t> (hash[i] >> (24 - 8 * k));

    return digest;
}
} // namespace AudioLib
