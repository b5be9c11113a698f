// CloudSeed::ModulatedDelay: a delay line of fixed length whose delay (in samples) is swept by a
// sine, with linear interpolation between the two neighbouring samples. The read positions are
// recomputed every 8 samples; a changed delay or modulation takes effect at the next update.
// A delay of 0 passes the input through (each sample is written before it is read).
// Buffers are allocated at construction; Process and the setters never allocate.
// Thread: the audio thread, after construction on the preparing thread.
#pragma once

#include "Chunk.h"

#include <vector>

namespace juce
{
class Random;
}

namespace CloudSeed
{
class ModulatedDelay
{
public:
    // bufferLength in samples (the longest delay is bufferLength - 2); the start phase of the
    // modulator is drawn from phaseSource.
    ModulatedDelay (int bufferLength, int sampleDelay, juce::Random& phaseSource);

    void SetSampleDelay (int samples) noexcept { sampleDelay = samples; }
    void SetModAmount (double samples) noexcept { modAmount = samples; }
    void SetModRate (double cyclesPerSample) noexcept { modRate = cyclesPerSample; }

    // Draws a new start phase and recomputes the read positions at once.
    void ResetPhase (juce::Random& phaseSource) noexcept;

    // 1 ≤ numSamples ≤ kMaxChunkSize; the result is in GetOutput().
    void Process (const double* input, int numSamples) noexcept;
    const double* GetOutput() const noexcept { return output.data(); }

    // The same, leaving the result in `out` (numSamples values, apart from `input`) instead.
    void Process (const double* input, double* out, int numSamples) noexcept;

    void ClearBuffers() noexcept;

private:
    static constexpr int kUpdatePeriod = 8;

    void Update() noexcept;
    void SetReadIndices (int delay) noexcept; // from the write index
    void RunWrapped (const double* input, double* out, int numSamples) noexcept;
    void ProcessWholeRuns (const double* input, double* out, int runs) noexcept;

    // An index at most one buffer length past the end, brought back into the buffer.
    int Wrap (int index) const noexcept { return index >= bufferLength ? index - bufferLength : index; }

    std::vector<double> buffer;
    std::vector<double> output;
    int writeIndex = 0, readIndexA = 0, readIndexB = 0, samplesSinceUpdate = 0;
    int bufferLength;
    double phase = 0.0;
    double gainA = 1.0, gainB = 0.0;
    int sampleDelay;
    double modAmount = 0.0; // samples
    double modRate = 0.0;   // cycles per sample
};
} // namespace CloudSeed
