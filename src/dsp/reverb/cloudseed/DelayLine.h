// CloudSeed::DelayLine: one feedback line of the late reverb: a modulated delay (two seconds of
// buffer unless a Capacity says otherwise), an all-pass diffuser, a low and a high shelf and a
// damping low-pass in the loop.
// The loop is closed one chunk late: sample i of a chunk is fed sample i of the previous chunk's
// filtered output, so with chunks of n samples the echoes recur every line delay + n samples.
// Flags choose the order and the output: with the late-stage tap on, the diffuser runs before
// the delay and the line outputs the diffused line input (the delay, shelves and damping act
// only inside the loop); with it off, the line outputs the delay's output.
// Units: delays and modulation amounts in samples, rates in cycles per sample (the diffuser's
// in Hz), frequencies in Hz, shelf gains as the shelf factor A.
// Everything is allocated at construction. Thread: the audio thread, after construction.
#pragma once

#include "Biquad.h"
#include "OnePoleLowPass.h"
#include "AllpassDiffuser.h"
#include "Capacity.h"
#include "ModulatedDelay.h"

#include <cstdint>
#include <vector>

namespace CloudSeed
{
class DelayLine
{
public:
    DelayLine (int sampleRate, juce::Random& phaseSource);
    DelayLine (int sampleRate, juce::Random& phaseSource, const Capacity& capacity);

    // The diffuser's seed, then its cross seed, each regenerating its values and stage delays.
    // Its modulation is left to the next UpdateLines of the channel.
    void SetDiffuserSeed (std::int64_t seed, double crossSeed) noexcept;
    AllpassDiffuser& GetDiffuser() noexcept { return diffuser; }

    void SetDelay (int samples, double modAmountSamples, double modRateCyclesPerSample) noexcept;
    void SetFeedback (double g) noexcept { feedback = g; }

    void SetLowShelfGain (double a) noexcept;
    void SetLowShelfFrequency (double hz) noexcept;
    void SetHighShelfGain (double a) noexcept;
    void SetHighShelfFrequency (double hz) noexcept;
    void SetCutoffFrequency (double hz) noexcept { lowPass.SetCutoff (hz); }

    void SetDiffuserEnabled (bool on) noexcept;
    void SetLowShelfEnabled (bool on) noexcept { lowShelfEnabled = on; }
    void SetHighShelfEnabled (bool on) noexcept { highShelfEnabled = on; }
    void SetCutoffEnabled (bool on) noexcept { cutoffEnabled = on; }
    void SetLateStageTap (bool on) noexcept { lateStageTap = on; }

    void ResetPhases (juce::Random& phaseSource) noexcept;

    // Lets the line build its input and run its diffuser in three chunk buffers (kMaxChunkSize
    // values each) that the owner shares among lines it runs one after the other; GetOutput
    // then holds only until another of those lines runs. The line's own buffers are freed, so
    // call it while building, not on the audio thread.
    void ShareScratch (double* input, double* firstChunk, double* secondChunk) noexcept;

    // earlyInput: the channel's early signal, 1 ≤ numSamples ≤ kMaxChunkSize.
    void Process (const double* earlyInput, int numSamples) noexcept;

    // Process in two steps, for a channel that damps all its lines together: everything but
    // the damping low-pass, then the damping of `count` lines (each as its own Process would).
    void ProcessUndamped (const double* earlyInput, int numSamples) noexcept;
    static void Damp (DelayLine* lines, int count, int numSamples) noexcept;
    const double* GetOutput() const noexcept;

    void ClearBuffers() noexcept;

private:
    ModulatedDelay delay;
    AllpassDiffuser diffuser;
    AudioLib::Biquad lowShelf, highShelf;
    AudioLib::OnePoleLowPass lowPass;
    std::vector<double> lineInput;
    double* lineInputData = nullptr; // lineInput, or the owner's shared buffer
    std::vector<double> feedbackBuffer; // the previous chunk's filtered loop signal
    double feedback = 0.0;
    bool diffuserEnabled = false, lowShelfEnabled = false, highShelfEnabled = false,
         cutoffEnabled = false, lateStageTap = false;
};
} // namespace CloudSeed
