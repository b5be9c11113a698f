#include "MultitapDiffuser.h"

#include "ShaRandom.h"

#include "dsp/common/WideVectors.h"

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
    const auto n = static_cast<size_t> (numSamples);

    // The write position runs downwards, so the tap at position p reads the input of p
    // samples ago. When even the farthest tap stays clear of the samples this chunk is about
    // to overwrite, the chunk can be written first and each tap then summed over the whole
    // chunk: every output sample still adds its taps in tap order, from 0.
    if (count > 0 && livePositions[count - 1] + numSamples <= bufferLength)
    {
        if (writePosition < 0)
            writePosition += bufferLength;

        const int first = writePosition; // where sample 0 goes

        for (size_t i = 0; i < n; ++i)
        {
            if (writePosition < 0)
                writePosition += bufferLength;

            buffer[static_cast<size_t> (writePosition)] = input[i];
            --writePosition;
        }

        std::fill (output.begin(), output.begin() + numSamples, 0.0);

        // Four taps per pass over the output when none of them wraps within the chunk: each
        // sample still adds them one by one in tap order.
        size_t t = 0;

        for (; t + 4 <= count; t += 4)
        {
            std::array<int, 4> starts {};

            for (size_t k = 0; k < 4; ++k)
                starts[k] = (first + livePositions[t + k]) % bufferLength;

            if (*std::min_element (starts.begin(), starts.end()) >= numSamples - 1)
            {
                AddFourTaps (starts.data(), liveGains.data() + t, numSamples);
            }
            else
            {
                for (size_t k = 0; k < 4; ++k)
                    AddTap (starts[k], liveGains[t + k], numSamples);
            }
        }

        for (; t < count; ++t)
            AddTap ((first + livePositions[t]) % bufferLength, liveGains[t], numSamples);

        return;
    }

    for (size_t i = 0; i < n; ++i)
    {
        if (writePosition < 0)
            writePosition += bufferLength;

        buffer[static_cast<size_t> (writePosition)] = input[i];

        double y = 0.0;

        for (size_t t = 0; t < count; ++t)
            y += buffer[static_cast<size_t> ((writePosition + livePositions[t]) % bufferLength)] * liveGains[t];

        output[i] = y;
        --writePosition;
    }
}

// Adds tapGain × the buffer read downwards from `start` (wrapping below 0) to the output.
VELVRA_WIDE_VECTORS void MultitapDiffuser::AddTap (int start, double tapGain, int numSamples) noexcept
{
    double* y = output.data();
    const double* x = buffer.data();
    const int head = std::min (numSamples, start + 1);

    for (int i = 0; i < head; ++i)
        y[i] += x[start - i] * tapGain;

    const int wrapped = bufferLength - 1 + head; // index of sample i after the wrap: wrapped - i

    for (int i = head; i < numSamples; ++i)
        y[i] += x[wrapped - i] * tapGain;
}

// AddTap of four taps whose reads stay above the buffer's start over the chunk, in one pass.
VELVRA_WIDE_VECTORS void MultitapDiffuser::AddFourTaps (const int* starts, const double* tapGains, int numSamples) noexcept
{
    double* y = output.data();
    const double* x0 = buffer.data() + starts[0];
    const double* x1 = buffer.data() + starts[1];
    const double* x2 = buffer.data() + starts[2];
    const double* x3 = buffer.data() + starts[3];
    const double g0 = tapGains[0], g1 = tapGains[1], g2 = tapGains[2], g3 = tapGains[3];

    for (int i = 0; i < numSamples; ++i)
        y[i] = (((y[i] + x0[-i] * g0) + x1[-i] * g1) + x2[-i] * g2) + x3[-i] * g3;
}

void MultitapDiffuser::ClearBuffers() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0);
    std::fill (output.begin(), output.end(), 0.0);
}
} // namespace CloudSeed
