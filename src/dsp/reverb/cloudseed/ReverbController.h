// CloudSeed::ReverbController: the stereo diffusion-network reverb, a left and a right
// ReverbChannel fed from a stereo float block. It keeps each setting's normalised 0..1 value
// (the 46 indices of Parameter) and sends the applied value (ms, Hz, counts, gains) to both
// channels alike. The input mix (index 0, normalised) cross-feeds the two inputs.
//
// Allocation: everything is allocated by the constructor (on the preparing thread). SetParameter,
// ClearBuffers, DrawModulatorPhases and Process never allocate or lock and run on the audio thread.
#pragma once

#include "dsp/reverb/cloudseed/ReverbChannel.h"

#include <array>
#include <vector>

namespace CloudSeed
{
class ReverbController
{
public:
    // The modulators' start phases are drawn from phaseSource (seed it for reproducible renders).
    // Buffers of Capacity::Full (sampleRate), or of the given lengths.
    ReverbController (int sampleRate, juce::Random& phaseSource);
    ReverbController (int sampleRate, juce::Random& phaseSource, const Capacity& capacity);

    // Stores the normalised value and applies the applied value to both channels.
    void SetParameter (Parameter parameter, double normalised, double applied) noexcept;
    double GetParameter (Parameter parameter) const noexcept;

    int GetSampleRate() const noexcept { return sampleRate; }

    // Silences both channels (settings, positions and phases stay).
    void ClearBuffers() noexcept;

    // New modulator start phases, left channel first, in the order the constructor draws them.
    void DrawModulatorPhases (juce::Random& phaseSource) noexcept;

    // Stereo in, stereo out, any length: processed in chunks of at most kMaxChunkSize samples
    // in double precision. The inputs may alias the outputs.
    void Process (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int numSamples) noexcept;

private:
    int sampleRate;
    ReverbChannel left, right;
    std::vector<double> leftInput, rightInput;
    std::array<double, ReverbChannel::kParameterCount> normalisedValues {};
};
} // namespace CloudSeed
