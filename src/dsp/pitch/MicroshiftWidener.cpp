#include "dsp/pitch/MicroshiftWidener.h"

#include "dsp/common/RoundedCosine.h"
#include "dsp/common/WideVectors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace velvra
{
namespace
{
constexpr int kSliceLength = 64;
using Slice = std::array<float, kSliceLength>;
using IndexSlice = std::array<int, kSliceLength>;

// Where one read head falls over a slice: the ring index at or below its position and the
// fraction past it. The head at phase q of a voice centred on voiceDelay sits
// voiceDelay + q·slope·window behind the write position (a negative slope makes it a rising
// voice, whose delay shrinks). floor (position) without a library call: truncate, then step
// down for negative fractions (exact: positions stay far inside the range where floats hold
// whole numbers exactly). first and second hold the two ring samples each read interpolates.
struct HeadSlice
{
    IndexSlice index;
    Slice fraction, first, second;
};

VELVRA_WIDE_VECTORS void placeHead (const float* phases, float voiceDelay, float slope, float window, int firstWrite,
                                    int mask, int numSamples, int* indices, float* fractions) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto write = static_cast<float> ((firstWrite + i) & mask);
        const float position = write - (voiceDelay + phases[i] * slope * window);
        int k = static_cast<int> (position);
        k -= static_cast<float> (k) > position ? 1 : 0;
        fractions[i] = position - static_cast<float> (k);
        indices[i] = (k + mask + 1) & mask;
    }
}

// Both read heads' phases and raised-cosine window weights over a slice (numSamples a multiple
// of four): the second head of a voice runs half a cycle from the first, and a head's weight
// 0.5 − 0.5·cos(2πq) is zero where its delay jumps back. Four samples at a time.
VELVRA_WIDE_VECTORS void windowHeads (const float* phases, float* otherPhases, float* weights, float* otherWeights,
                                      int numSamples) noexcept
{
    constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;

#if defined(__GNUC__)
    for (int i = 0; i < numSamples; i += 4)
    {
        FourFloats q, cosine, otherCosine;
        std::memcpy (&q, phases + i, sizeof q);
        const FourFloats later = q + 0.5f;
        const FourFloats earlier = q - 0.5f;
        const FourFloats other = q < 0.5f ? later : earlier;
        VELVRA_ROUNDED_COSINES (twoPi * q, cosine);
        VELVRA_ROUNDED_COSINES (twoPi * other, otherCosine);
        const FourFloats weight = 0.5f - 0.5f * cosine;
        const FourFloats otherWeight = 0.5f - 0.5f * otherCosine;
        std::memcpy (otherPhases + i, &other, sizeof other);
        std::memcpy (weights + i, &weight, sizeof weight);
        std::memcpy (otherWeights + i, &otherWeight, sizeof otherWeight);
    }
#else
    for (int i = 0; i < numSamples; ++i)
    {
        otherPhases[i] = phases[i] < 0.5f ? phases[i] + 0.5f : phases[i] - 0.5f;
        weights[i] = 0.5f - 0.5f * std::cos (twoPi * phases[i]);
        otherWeights[i] = 0.5f - 0.5f * std::cos (twoPi * otherPhases[i]);
    }
#endif
}
// Takes the two ring samples a placed head reads at sample i of a slice.
void gatherHead (const std::vector<float>& ring, int mask, HeadSlice& head, size_t i) noexcept
{
    const int k = head.index[i];
    head.first[i] = ring[static_cast<size_t> (k)];
    head.second[i] = ring[static_cast<size_t> ((k + 1) & mask)];
}

// Linear read of a gathered head at sample i of a slice.
inline float headValue (const HeadSlice& head, size_t i) noexcept
{
    return head.first[i] + (head.second[i] - head.first[i]) * head.fraction[i];
}

// Each voice's two window-weighted heads mixed into its channel over a slice.
VELVRA_WIDE_VECTORS void mixVoices (float* __restrict left, float* __restrict right, int numSamples, float dry, float wet,
                                    const HeadSlice& upA, const HeadSlice& upB, const HeadSlice& downA, const HeadSlice& downB,
                                    const Slice& upWeightA, const Slice& upWeightB, const Slice& downWeightA,
                                    const Slice& downWeightB) noexcept
{
    for (size_t i = 0; i < static_cast<size_t> (numSamples); ++i)
    {
        float up = 0.0f;
        up += headValue (upA, i) * upWeightA[i];
        up += headValue (upB, i) * upWeightB[i];
        float down = 0.0f;
        down += headValue (downA, i) * downWeightA[i];
        down += headValue (downB, i) * downWeightB[i];

        left[i] = left[i] * dry + up * wet;
        right[i] = right[i] * dry + down * wet;
    }
}
} // namespace

void MicroshiftWidener::prepare (double newSampleRate)
{
    const int size = juce::nextPowerOfTwo (static_cast<int> (0.25 * newSampleRate));
    ring.assign (static_cast<size_t> (size), 0.0f);
    mask = size - 1;
    writeIndex = 0;
    sampleRate = static_cast<float> (newSampleRate);
    window = 0.05f * sampleRate;
    baseDelay = 0.04f * sampleRate;
    phaseUp = 0.0f;
    phaseDown = 0.25f;
}

void MicroshiftWidener::process (juce::AudioBuffer<float>& buffer, float amount) noexcept
{
    if (buffer.getNumChannels() < 2 || ring.empty())
        return;

    const float d = std::clamp (amount, 0.0f, 1.0f);
    if (d <= 0.0f)
        return;

    const float ratio = std::pow (2.0f, d * 20.0f / 1200.0f);
    const float spread = 25.0f * d * sampleRate * 0.001f * 0.5f;
    const float delayUpBase = baseDelay - spread;
    const float delayDownBase = baseDelay + spread;
    const float slopeUp = ratio - 1.0f;
    const float slopeDown = 1.0f - 1.0f / ratio;
    const float wet = 0.3f * d;
    const float dry = 1.0f - wet;
    const float phaseStep = 1.0f / window;

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    Slice upA {}, upB {}, downA {}, downB {}, upWeightA {}, upWeightB {}, downWeightA {}, downWeightB {};

    for (int start = 0; start < buffer.getNumSamples(); start += kSliceLength)
    {
        const int n = std::min (kSliceLength, buffer.getNumSamples() - start);

        for (int i = 0; i < n; ++i)
        {
            const auto k = static_cast<size_t> (i);
            upA[k] = phaseUp;
            downA[k] = phaseDown;

            phaseUp += phaseStep;
            if (phaseUp >= 1.0f)
                phaseUp -= 1.0f;
            phaseDown += phaseStep;
            if (phaseDown >= 1.0f)
                phaseDown -= 1.0f;
        }

        const int whole = (n + 3) / 4 * 4; // the phases past n are left from earlier, never used
        windowHeads (upA.data(), upB.data(), upWeightA.data(), upWeightB.data(), whole);
        windowHeads (downA.data(), downB.data(), downWeightA.data(), downWeightB.data(), whole);

        // A rising voice's delay shrinks with its phase (it reads faster than real time,
        // pitched up); a falling voice's grows.
        HeadSlice headUpA, headUpB, headDownA, headDownB;
        placeHead (upA.data(), delayUpBase, -slopeUp, window, writeIndex, mask, n, headUpA.index.data(), headUpA.fraction.data());
        placeHead (upB.data(), delayUpBase, -slopeUp, window, writeIndex, mask, n, headUpB.index.data(), headUpB.fraction.data());
        placeHead (downA.data(), delayDownBase, slopeDown, window, writeIndex, mask, n, headDownA.index.data(), headDownA.fraction.data());
        placeHead (downB.data(), delayDownBase, slopeDown, window, writeIndex, mask, n, headDownB.index.data(), headDownB.fraction.data());

        float* l = left + start;
        float* r = right + start;

        for (int i = 0; i < n; ++i)
        {
            const auto k = static_cast<size_t> (i);
            ring[static_cast<size_t> (writeIndex)] = (l[i] + r[i]) * 0.5f;
            for (auto* head : { &headUpA, &headUpB, &headDownA, &headDownB })
                gatherHead (ring, mask, *head, k);
            writeIndex = (writeIndex + 1) & mask;
        }

        mixVoices (l, r, n, dry, wet, headUpA, headUpB, headDownA, headDownB, upWeightA, upWeightB, downWeightA, downWeightB);
    }
}
} // namespace velvra
