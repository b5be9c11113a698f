/*
 * Delay-line diffuser whose taps come from seeded random values. Update lays out tap positions and
 * gains in pending arrays and marks them dirty. Process adopts them at the start of its next
 * block, writes each input sample into a circular buffer and sums the taps into output. Seed
 * changes refill the values but move no tap until Update runs again.
 */
#include "CloudSeedMultitapDiffuser.h"

#include "AudioLibShaRandom.h"

#include <algorithm>
#include <cmath>

namespace CloudSeed
{
MultitapDiffuser::MultitapDiffuser (int length_)
    : buffer (static_cast<size_t> (length_), 0.0),
      output (static_cast<size_t> (kMaxChunkSize), 0.0),
      bufferLength (length_)
{
    RegenerateValues();
}

void MultitapDiffuser::RegenerateValues() noexcept
{
    AudioLib::ShaRandom::Generate (seed, values, crossSeed);
}

void MultitapDiffuser::SetSeed (std::int64_t newSeed) noexcept
{
    seed = newSeed;
    RegenerateValues();
}

void MultitapDiffuser::SetCrossSeed (double newCrossSeed) noexcept
{
    crossSeed = newCrossSeed;
    RegenerateValues();
}

void MultitapDiffuser::Update() noexcept
{
    // Positions use the first tapCount values and gains the next tapCount, so the value table
    // bounds the count at 50.
    tapCount = std::clamp (tapCount, 1, kMaxTapCount);
    length = std::max (length, tapCount);
    const auto count = static_cast<size_t> (tapCount);

    double weightSum = 0.0;

    for (size_t t = 0; t < count; ++t)
        weightSum += values[t] + 0.1;

    pendingPositions[0] = 0;

    for (size_t t = 1; t < count; ++t)
        pendingPositions[t] = pendingPositions[t - 1] + static_cast<int> ((values[t] + 0.1) * length / weightSum);

    const int last = pendingPositions[count - 1];
    const double scale = 1.0 / (1.0 + std::sqrt (static_cast<double> (tapCount / kMaxTapCount)));

    for (size_t t = 0; t < count; ++t)
        pendingGains[t] = scale * (values[count + t] * 2.0 - 1.0)
                          * std::pow (10.0, -2.0 * decay * pendingPositions[t] / (last + 1))
                          * gain;

    // Tap 0, at position 0, is overridden to 1 − gain. At gain 0 every other tap is zeroed, so the
    // input passes through unchanged.
    pendingGains[0] = 1.0 - gain;
    pendingTapCount = tapCount;
    dirty = true;
}

void MultitapDiffuser::Process (const double* input, int numSamples) noexcept
{
    if (dirty)
    {
        liveGains = pendingGains;
        livePositions = pendingPositions;
        liveTapCount = pendingTapCount;
        dirty = false;
    }

    const auto count = static_cast<size_t> (liveTapCount);

    for (int i = 0; i < numSamples; ++i)
    {
        if (writePosition < 0)
            writePosition += bufferLength;

        buffer[static_cast<size_t> (writePosition)] = input[i];

        // The write position runs downwards, so the tap at position p reads the input of p
        // samples ago.
        double y = 0.0;

        for (size_t t = 0; t < count; ++t)
            y += buffer[static_cast<size_t> ((writePosition + livePositions[t]) % bufferLength)] * liveGains[t];

        output[static_cast<size_t> (i)] = y;
        --writePosition;
    }
}

void MultitapDiffuser::ClearBuffers() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0);
    std::fill (output.begin(), output.end(), 0.0);
}
} // namespace CloudSeed
