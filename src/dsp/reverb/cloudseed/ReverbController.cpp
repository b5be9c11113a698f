/*
 * Feeds a stereo float block through two ReverbChannels. Process cross-mixes the inputs into
 * double chunks, runs left then right, and writes their outputs back as float. SetParameter keeps
 * the normalised value for GetParameter and sends one applied value to both channels.
 */
#include "dsp/reverb/cloudseed/ReverbController.h"

#include <algorithm>

namespace CloudSeed
{
ReverbController::ReverbController (int rate, juce::Random& phaseSource)
    : ReverbController (rate, phaseSource, Capacity::Full (rate))
{
}

// left is built before right, so left draws its modulator phases from phaseSource first, matching
// DrawModulatorPhases.
ReverbController::ReverbController (int rate, juce::Random& phaseSource, const Capacity& capacity)
    : sampleRate (rate),
      left (rate, ChannelLR::left, phaseSource, capacity),
      right (rate, ChannelLR::right, phaseSource, capacity),
      leftInput (static_cast<size_t> (kMaxChunkSize), 0.0),
      rightInput (static_cast<size_t> (kMaxChunkSize), 0.0)
{
    ClearBuffers();
}

void ReverbController::SetParameter (Parameter parameter, double normalised, double applied) noexcept
{
    normalisedValues[static_cast<size_t> (parameter)] = normalised;
    left.SetParameter (parameter, applied);
    right.SetParameter (parameter, applied);
}

double ReverbController::GetParameter (Parameter parameter) const noexcept
{
    return normalisedValues[static_cast<size_t> (parameter)];
}

void ReverbController::ClearBuffers() noexcept
{
    left.ClearBuffers();
    right.ClearBuffers();
}

void ReverbController::DrawModulatorPhases (juce::Random& phaseSource) noexcept
{
    left.DrawModulatorPhases (phaseSource);
    right.DrawModulatorPhases (phaseSource);
}

void ReverbController::Process (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                int numSamples) noexcept
{
    // Half the normalised mix: 0 leaves the sides apart, 1 gives both channels (l + r) / 2, and
    // 0.4 gives left = 0.8 l + 0.2 r.
    const double mix = 0.5 * GetParameter (Parameter::inputMix);

    for (int start = 0; start < numSamples; start += kMaxChunkSize)
    {
        // 5000 samples run as chunks of 2048, 2048 and 904; a count of 0 runs nothing.
        const int n = std::min (kMaxChunkSize, numSamples - start);

        // Both inputs of a chunk are copied before its outputs are written, which lets the inputs
        // alias the outputs.
        for (int i = 0; i < n; ++i)
        {
            const double l = inLeft[start + i];
            const double r = inRight[start + i];
            leftInput[static_cast<size_t> (i)] = l * (1.0 - mix) + r * mix;
            rightInput[static_cast<size_t> (i)] = r * (1.0 - mix) + l * mix;
        }

        left.Process (leftInput.data(), n);
        right.Process (rightInput.data(), n);

        const double* wetLeft = left.GetOutput();
        const double* wetRight = right.GetOutput();
        for (int i = 0; i < n; ++i)
        {
            outLeft[start + i] = static_cast<float> (wetLeft[i]);
            outRight[start + i] = static_cast<float> (wetRight[i]);
        }
    }
}
} // namespace CloudSeed
