// AudioLib::Sha256: the SHA-256 digest of FIPS 180-4 computed on the stack. The reverb reseeds
// its delay times on the audio thread when a control changes, so the hash must not allocate;
// juce::SHA256 computes the same digest but hands it out only as a heap MemoryBlock or String
// (the tests check this class against it). Pure function: any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace AudioLib
{
class Sha256
{
public:
    using Digest = std::array<std::uint8_t, 32>;

    static Digest Hash (const std::uint8_t* message, std::size_t numBytes) noexcept;
};
} // namespace AudioLib
