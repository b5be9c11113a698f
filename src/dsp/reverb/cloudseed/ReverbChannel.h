// CloudSeed::ReverbChannel: one side of the diffusion-network reverb. Mono input, 64-bit, in
// chunks of 1 to 2048 samples: input high-pass and low-pass, pre-delay, multi-tap early
// reflections, an all-pass diffuser chain, and up to twelve parallel feedback lines; the output
// mixes the dry input, the pre-delayed, the early and the (1/√lineCount scaled) line signals.
//
// Settings arrive through SetParameter with applied values (ms, Hz, seconds, counts, linear
// gains, flags on at 0.5 and above; see Parameter). Seeds fix every delay, tap and modulation
// spread; the cross seed blends in a second sequence and acts on the right channel's lines only,
// so both sides share their early stages and differ in their tails.
//
// The modulators' start phases are drawn from the phaseSource generator passed at construction
// (and again by DrawModulatorPhases): give it a seeded juce::Random for reproducible renders,
// a default-constructed (randomly seeded) one otherwise.
//
// Allocation: everything is allocated by the constructor. SetParameter (including seed changes,
// the multi-tap rebuild and UpdateLines), Process, ClearBuffers and DrawModulatorPhases never
// allocate, lock or throw. Thread: constructed on the preparing thread, then used on the audio
// thread only.
#pragma once

#include "OnePoleHighPass.h"
#include "OnePoleLowPass.h"
#include "AllpassDiffuser.h"
#include "Capacity.h"
#include "DelayLine.h"
#include "ModulatedDelay.h"
#include "MultitapDiffuser.h"

#include <array>
#include <vector>

namespace CloudSeed
{
enum class ChannelLR
{
    left = 0,
    right = 1
};

// Parameter indices and the unit of the applied value each takes.
enum class Parameter
{
    inputMix = 0,           // 0-1, used by the stereo controller, not the channel
    preDelay,               // ms
    highPass,               // Hz
    lowPass,                // Hz
    tapCount,               // count, 1-50
    tapLength,              // ms
    tapGain,                // linear
    tapDecay,               // 0-1
    earlyDiffusionEnabled,  // flag
    earlyDiffusionStages,   // count, 1-8
    earlyDiffusionDelay,    // ms
    earlyDiffusionFeedback, // coefficient
    lineCount,              // count, 1-12
    lineDelay,              // ms
    lineDecay,              // seconds to -60 dB
    lateDiffusionEnabled,   // flag
    lateDiffusionStages,    // count, 1-8
    lateDiffusionDelay,     // ms
    lateDiffusionFeedback,  // coefficient
    lowShelfGain,           // shelf factor A
    lowShelfFrequency,      // Hz
    highShelfGain,          // shelf factor A
    highShelfFrequency,     // Hz
    cutoffFrequency,        // Hz
    earlyModAmount,         // ms
    earlyModRate,           // Hz
    lineModAmount,          // ms
    lineModRate,            // Hz
    lateModAmount,          // ms
    lateModRate,            // Hz
    tapSeed,                // integer
    earlyDiffusionSeed,     // integer
    lineSeed,               // integer
    lateDiffusionSeed,      // integer
    crossSeed,              // 0-1
    dryOut,                 // linear
    preDelayOut,            // linear
    earlyOut,               // linear
    lineOut,                // linear
    highPassEnabled,        // flag
    lowPassEnabled,         // flag
    lowShelfEnabled,        // flag
    highShelfEnabled,       // flag
    cutoffEnabled,          // flag
    lateStageTap,           // flag
    interpolation,          // flag
    count
};

class ReverbChannel
{
public:
    static constexpr int kParameterCount = static_cast<int> (Parameter::count);
    static constexpr int kMaxLineCount = 12;

    // Buffers of Capacity::Full (sampleRate), or of the given lengths.
    ReverbChannel (int sampleRate, ChannelLR side, juce::Random& phaseSource);
    ReverbChannel (int sampleRate, ChannelLR side, juce::Random& phaseSource, const Capacity& capacity);

    void SetParameter (Parameter parameter, double value) noexcept;

    // Recomputes every line's delay, feedback and modulation from the stored parameters.
    void UpdateLines() noexcept;

    // Silences the channel: zeroes every buffer and filter memory. Positions, modulator phases
    // and settings stay.
    void ClearBuffers() noexcept;

    // Draws new start phases for every modulator of the channel, in construction order.
    void DrawModulatorPhases (juce::Random& phaseSource) noexcept;

    // 1 ≤ numSamples ≤ kMaxChunkSize; the result is in GetOutput() (numSamples values).
    void Process (const double* input, int numSamples) noexcept;
    const double* GetOutput() const noexcept { return output.data(); }

private:
    static bool IsOn (double value) noexcept { return value >= 0.5; }

    int MillisecondsToSamples (double ms) const noexcept;
    void ReseedLineDiffusers() noexcept;

    template <typename Action>
    void ForEachLine (Action&& action) noexcept
    {
        for (auto& line : lines)
            action (line);
    }

    int sampleRate;
    ChannelLR side;
    std::array<double, kParameterCount> parameters {};
    ModulatedDelay preDelay;
    MultitapDiffuser multitap;
    AllpassDiffuser earlyDiffuser;
    std::vector<DelayLine> lines;
    AudioLib::OnePoleHighPass highPass;
    AudioLib::OnePoleLowPass lowPass;
    bool highPassEnabled = false, lowPassEnabled = false;
    std::vector<double> work;    // filtered input, then the early signal the lines read
    std::vector<double> lineSum;
    std::vector<double> output;
    std::vector<double> lineScratch; // shared by the lines: their input, then two diffuser chunks
    int lineCount = 8;
    int lineSeed = 0;
    int lateDiffusionSeed = 0;
    double lineCrossSeed = 0.0;
    bool earlyDiffusionEnabled = false;
    double dryGain = 0.0, preDelayGain = 0.0, earlyGain = 0.0, lineGain = 0.0;
};
} // namespace CloudSeed
