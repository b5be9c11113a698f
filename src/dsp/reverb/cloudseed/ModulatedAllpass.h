// CloudSeed::ModulatedAllpass: one Schroeder all-pass stage (output = v - g·u, u = x + g·v, v the
// delayed u) on a buffer of 19200 samples, or of the length its owner knows to be enough (a delay
// plus its sweep that stays below the length minus one sounds the same whatever the length).
// ProcessWithMod sweeps the delay with a sine (read positions recomputed every 8 samples,
// linear interpolation unless switched off); ProcessWithoutMod reads the integer sample delay.
// Delays are in samples, rates in cycles per sample. Buffers are allocated at construction;
// processing and the setters never allocate. Thread: the audio thread, after construction on
// the preparing thread.
#pragma once

#include "Chunk.h"

#include <vector>

namespace juce
{
class Random;
}

namespace CloudSeed
{
class ModulatedAllpass
{
public:
    static constexpr int kBufferLength = 19200;

    explicit ModulatedAllpass (juce::Random& phaseSource, int bufferLength = kBufferLength);

    void SetSampleDelay (int samples) noexcept { sampleDelay = samples; }
    void SetFeedback (double g) noexcept { feedback = g; }
    void SetModAmount (double samples) noexcept { modAmount = samples; }
    void SetModRate (double cyclesPerSample) noexcept { modRate = cyclesPerSample; }
    void SetInterpolationEnabled (bool on) noexcept { interpolationEnabled = on; }
    void SetModulationEnabled (bool on) noexcept { modulationEnabled = on; }
    bool IsModulationEnabled() const noexcept { return modulationEnabled; }

    void ResetPhase (juce::Random& phaseSource) noexcept;

    // 1 ≤ numSamples ≤ kMaxChunkSize; the result is in GetOutput().
    void ProcessWithMod (const double* input, int numSamples) noexcept;
    void ProcessWithoutMod (const double* input, int numSamples) noexcept;
    const double* GetOutput() const noexcept { return output.data(); }

    // The same, leaving the result in `out` (numSamples values, apart from `input`) instead.
    void ProcessWithMod (const double* input, double* out, int numSamples) noexcept;
    void ProcessWithoutMod (const double* input, double* out, int numSamples) noexcept;

    void ClearBuffers() noexcept;

private:
    static constexpr int kUpdatePeriod = 8;

    void Update() noexcept;
    void ProcessWholeRuns (const double* input, double* out, int runs) noexcept;
    void AdvanceWrite (int numSamples) noexcept;

    std::vector<double> buffer;
    std::vector<double> output;
    int bufferLength;
    int writeIndex;
    int samplesSinceUpdate = 0;
    double phase = 0.0;
    int delayA = 0; // the second tap reads one sample further
    double gainA = 1.0, gainB = 0.0;
    int sampleDelay = 100;
    double feedback = 0.0;
    double modAmount = 0.0;
    double modRate = 0.0;
    bool interpolationEnabled = true;
    bool modulationEnabled = false;
};
} // namespace CloudSeed
