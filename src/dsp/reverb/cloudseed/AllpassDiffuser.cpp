/*
 * Chain of allpass stages for the CloudSeed reverb, all built up front, with delays, modulation
 * depths and rates spread by a seeded value table. Process runs only the first stageCount of them,
 * ping-ponging between two chunk buffers. GetOutput returns whichever chunk the last stage wrote.
 * Changing the seed, cross seed or base delay re-derives every stage delay.
 */
#include "AllpassDiffuser.h"

#include "ShaRandom.h"

#include <algorithm>
#include <cmath>

namespace CloudSeed
{
AllpassDiffuser::AllpassDiffuser (int rate, juce::Random& phaseSource, int stageLength)
    : sampleRate (rate),
      chunks { std::vector<double> (static_cast<size_t> (kMaxChunkSize), 0.0), std::vector<double> (static_cast<size_t> (kMaxChunkSize), 0.0) },
      chunkData { chunks[0].data(), chunks[1].data() }
{
    stages.reserve (kMaxStageCount);

    for (int i = 0; i < kMaxStageCount; ++i)
        stages.emplace_back (phaseSource, stageLength);

    RegenerateValues();
}

void AllpassDiffuser::RegenerateValues() noexcept
{
    AudioLib::ShaRandom::Generate (seed, values, crossSeed);
    UpdateStageDelays();
}

void AllpassDiffuser::UpdateStageDelays() noexcept
{
    for (size_t i = 0; i < stages.size(); ++i)
        stages[i].SetSampleDelay (static_cast<int> (std::pow (10.0, values[i]) * 0.1 * delay));
}

void AllpassDiffuser::ShareChunks (double* first, double* second) noexcept
{
    chunkData = { first, second };
    // Frees the owned chunks. The given buffers must hold kMaxChunkSize doubles each, since
    // ClearBuffers fills that many, and must stay valid while this diffuser uses them.
    chunks = {};
}

void AllpassDiffuser::SetSeed (std::int64_t newSeed) noexcept
{
    seed = newSeed;
    RegenerateValues();
}

void AllpassDiffuser::SetCrossSeed (double newCrossSeed) noexcept
{
    crossSeed = newCrossSeed;
    RegenerateValues();
}

void AllpassDiffuser::SetDelay (int samples) noexcept
{
    delay = samples;
    UpdateStageDelays();
}

void AllpassDiffuser::SetFeedback (double g) noexcept
{
    for (auto& stage : stages)
        stage.SetFeedback (g);
}

void AllpassDiffuser::SetModAmount (double samples) noexcept
{
    for (size_t i = 0; i < stages.size(); ++i)
    {
        stages[i].SetModulationEnabled (samples > 0.0);
        // Depths read the second block of values and rates the third, so each stage gets its own
        // multiplier of the shared setting.
        stages[i].SetModAmount ((values[kMaxStageCount + i] * 0.3 + 0.85) * samples);
    }
}

void AllpassDiffuser::SetModRate (double hz) noexcept
{
    modRate = hz;

    for (size_t i = 0; i < stages.size(); ++i)
        stages[i].SetModRate ((values[2 * kMaxStageCount + i] * 0.3 + 0.85) * modRate / sampleRate);
}

void AllpassDiffuser::SetStageCount (int count) noexcept
{
    stageCount = std::clamp (count, 1, kMaxStageCount);
}

void AllpassDiffuser::SetInterpolationEnabled (bool on) noexcept
{
    for (auto& stage : stages)
        stage.SetInterpolationEnabled (on);
}

void AllpassDiffuser::ResetPhases (juce::Random& phaseSource) noexcept
{
    for (auto& stage : stages)
        stage.ResetPhase (phaseSource);
}

void AllpassDiffuser::Process (const double* input, int numSamples) noexcept
{
    // The stages write into two chunk buffers in turn, each reading the other: the signal
    // then stays in the few cache lines those two take instead of one buffer per stage.
    const double* stageInput = input;

    for (int i = 0; i < stageCount; ++i)
    {
        auto& stage = stages[static_cast<size_t> (i)];
        double* out = chunkData[static_cast<size_t> (i % 2)];

        if (stage.IsModulationEnabled())
            stage.ProcessWithMod (stageInput, out, numSamples);
        else
            stage.ProcessWithoutMod (stageInput, out, numSamples);

        stageInput = out;
    }

    // Stage i wrote chunk i % 2. With 3 stages the chunks go 0, 1, 0, so the output is chunk 0.
    lastChunk = (stageCount - 1) % 2;
}

const double* AllpassDiffuser::GetOutput() const noexcept
{
    return chunkData[static_cast<size_t> (lastChunk)];
}

void AllpassDiffuser::ClearBuffers() noexcept
{
    for (auto& stage : stages)
        stage.ClearBuffers();

    for (auto* chunk : chunkData)
        std::fill (chunk, chunk + kMaxChunkSize, 0.0);
}
} // namespace CloudSeed
