// CloudSeed::AllpassDiffuser: a chain of up to eight ModulatedAllpass stages whose delays are
// spread logarithmically between a tenth of the diffuser delay and the whole of it by 24 seeded
// random values (8 delays, 8 modulation depths, 8 modulation rates).
// Units: delay in samples, modulation amount in samples, modulation rate in Hz.
// All eight stages are built at construction; reseeding, the setters and Process never
// allocate. Thread: the audio thread, after construction on the preparing thread.
#pragma once

#include "ModulatedAllpass.h"

#include <array>
#include <cstdint>
#include <vector>

namespace CloudSeed
{
class AllpassDiffuser
{
public:
    static constexpr int kMaxStageCount = 8;

    // stageLength: each stage's buffer, in samples (ModulatedAllpass::kBufferLength by default).
    AllpassDiffuser (int sampleRate, juce::Random& phaseSource, int stageLength = ModulatedAllpass::kBufferLength);

    // Movable (the chunk buffers move with it), not copyable.
    AllpassDiffuser (AllpassDiffuser&&) noexcept = default;
    AllpassDiffuser& operator= (AllpassDiffuser&&) noexcept = default;
    AllpassDiffuser (const AllpassDiffuser&) = delete;
    AllpassDiffuser& operator= (const AllpassDiffuser&) = delete;

    // Lets the stages write into two chunk buffers (kMaxChunkSize values each) that the owner
    // shares among diffusers it runs one after the other; GetOutput then points into them and
    // holds only until another of those diffusers runs. The diffuser's own two are freed, so
    // call it while building, not on the audio thread.
    void ShareChunks (double* first, double* second) noexcept;

    void SetSeed (std::int64_t newSeed) noexcept;
    void SetCrossSeed (double newCrossSeed) noexcept;
    void SetDelay (int samples) noexcept;
    void SetFeedback (double g) noexcept;
    void SetModAmount (double samples) noexcept;
    void SetModRate (double hz) noexcept;
    void SetStageCount (int count) noexcept;
    void SetInterpolationEnabled (bool on) noexcept;

    void ResetPhases (juce::Random& phaseSource) noexcept;

    // 1 ≤ numSamples ≤ kMaxChunkSize; the result is in GetOutput() (the diffuser's own chunk
    // buffer that the last running stage wrote).
    void Process (const double* input, int numSamples) noexcept;
    const double* GetOutput() const noexcept;

    void ClearBuffers() noexcept;

private:
    void RegenerateValues() noexcept;
    void UpdateStageDelays() noexcept;

    int sampleRate;
    std::vector<ModulatedAllpass> stages;
    int delay = 0;
    double modRate = 0.0;
    std::array<double, 3 * kMaxStageCount> values {};
    std::int64_t seed = 23456;
    double crossSeed = 0.0;
    int stageCount = 1;
    std::array<std::vector<double>, 2> chunks;        // the stages' outputs, in turn, unless shared
    std::array<double*, 2> chunkData { nullptr, nullptr }; // where the stages write
    int lastChunk = 0;                                // the one the last stage wrote
};
} // namespace CloudSeed
