/*
 * Checks a standalone SHA-256 against fixed digests, and against JUCE's SHA256 over random
 * messages of every length from 0 to 130 bytes. The helpers turn text into a digest and a digest
 * into unbroken lowercase hex for comparison.
 */
#include "dsp/reverb/cloudseed/Sha256.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

#include <string>

namespace
{
juce::String hexOf (const AudioLib::Sha256::Digest& digest)
{
    // A group size of 0 puts no spaces between bytes, matching the digest strings.
    return juce::String::toHexString (digest.data(), static_cast<int> (digest.size()), 0);
}

AudioLib::Sha256::Digest hashOf (const std::string& text)
{
    return AudioLib::Sha256::Hash (reinterpret_cast<const std::uint8_t*> (text.data()), text.size());
}
} // namespace

TEST (AudioLibSha256, MatchesFips180TestVectors)
{
    struct Case { std::string message; const char* digest; };
    // The 56-byte message cannot fit its 0x80 marker and 8-byte length into one 64-byte block, so
    // it exercises two-block padding; the empty message exercises padding alone.
    const Case cases[] {
        { "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        { "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
          "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (hexOf (hashOf (c.message)), juce::String (c.digest)) << c.message;
}

TEST (AudioLibSha256, AgreesWithJuceForEveryPaddingCase)
{
    // Lengths around the one- and two-block padding boundaries (55, 56, 63, 64 bytes).
    juce::Random random (99);

    // 130 bytes plus at least 9 bytes of padding needs three blocks, so one-, two- and three-block
    // messages are all covered.
    for (int length = 0; length <= 130; ++length)
    {
        std::vector<std::uint8_t> message (static_cast<size_t> (length));

        for (auto& b : message)
            b = static_cast<std::uint8_t> (random.nextInt (256));

        const auto ours = AudioLib::Sha256::Hash (message.data(), message.size());
        const auto theirs = juce::SHA256 (message.data(), message.size()).getRawData();
        EXPECT_EQ (0, std::memcmp (ours.data(), theirs.getData(), ours.size())) << "length " << length;
    }
}
