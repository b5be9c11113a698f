// AudioLib::ShaRandom: reproducible numbers in 0 to 1 from an integer seed, the source of every
// delay time, tap and modulation spread of the diffusion-network reverb.
// Sequence of a seed: the 8 little-endian bytes of the seed are hashed with SHA-256, the digest's
// first 8 bytes are hashed again, and so on; the digests' bytes, read as little-endian unsigned
// 32-bit words divided by 4294967295, are the values (8 per digest).
// Cross-seeded blend: P × (1 - cross) + Q × cross, where Q is the sequence of the seed with all
// 64 bits inverted.
// The caller passes the storage (fixed arrays), so generating never allocates: any thread.
#pragma once

#include <cstdint>
#include <span>

namespace AudioLib
{
class ShaRandom
{
public:
    static void Generate (std::int64_t seed, std::span<double> values) noexcept;
    static void Generate (std::int64_t seed, std::span<double> values, double crossSeed) noexcept;
};
} // namespace AudioLib
