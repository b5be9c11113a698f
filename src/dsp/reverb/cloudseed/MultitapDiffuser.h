// CloudSeed::MultitapDiffuser: the early-reflection stage. Up to 50 taps spread over `length`
// samples by seeded random values, with seeded signs and levels, an exponential decay towards the
// last tap and overall gain; the tap at position 0 passes the input weighted by 1 - gain.
// The setters only store; Update() rebuilds the pending tap tables, which Process swaps in at the
// start of the next chunk. Fixed-capacity tables: nothing allocates after construction.
// Thread: the audio thread, after construction on the preparing thread.
#pragma once

#include "Chunk.h"

#include <array>
#include <cstdint>
#include <vector>

namespace CloudSeed
{
class MultitapDiffuser
{
public:
    static constexpr int kMaxTapCount = 50;

    // bufferLength in samples; the tap length must stay below it.
    explicit MultitapDiffuser (int bufferLength);

    void SetSeed (std::int64_t newSeed) noexcept;
    void SetCrossSeed (double newCrossSeed) noexcept;
    void SetTapCount (int count) noexcept { tapCount = count; }
    void SetTapLength (int samples) noexcept { length = samples; }
    void SetTapGain (double g) noexcept { gain = g; }
    void SetTapDecay (double d) noexcept { decay = d; }

    void Update() noexcept;

    // 1 ≤ numSamples ≤ kMaxChunkSize; the result is in GetOutput().
    void Process (const double* input, int numSamples) noexcept;
    const double* GetOutput() const noexcept { return output.data(); }

    void ClearBuffers() noexcept;

private:
    void RegenerateValues() noexcept;
    void AddTap (int start, double tapGain, int numSamples) noexcept;
    void AddFourTaps (const int* starts, const double* tapGains, int numSamples) noexcept;

    std::vector<double> buffer;
    std::vector<double> output;
    int bufferLength;
    int writePosition = 0;
    std::array<double, kMaxTapCount> pendingGains {};
    std::array<int, kMaxTapCount> pendingPositions {};
    std::array<double, 2 * kMaxTapCount> values {};
    std::int64_t seed = 0;
    double crossSeed = 0.0;
    int tapCount = 1;
    int length = 1; // samples
    double gain = 1.0;
    double decay = 0.0;
    bool dirty = false;
    std::array<double, kMaxTapCount> liveGains {};
    std::array<int, kMaxTapCount> livePositions {};
    int liveTapCount = 0;
    int pendingTapCount = 0;
};
} // namespace CloudSeed
