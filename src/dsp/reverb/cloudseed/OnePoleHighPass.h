// AudioLib::OnePoleHighPass: the input minus a one-pole low-pass at the same cutoff
// (64-bit, 6 dB/octave). Same cutoff clamping and zero settling as OnePoleLowPass.
// Thread: whoever owns it (the reverb runs it on the audio thread); never allocates.
#pragma once

#include "OnePoleLowPass.h"

namespace AudioLib
{
class OnePoleHighPass
{
public:
    OnePoleHighPass (double sampleRate, double cutoffHz) noexcept;

    void SetCutoff (double hz) noexcept { lowPass.SetCutoff (hz); }

    // output may be the same array as input.
    void Process (const double* input, double* output, int numSamples) noexcept;

    // Clears the inner low-pass too: a cleared filter fed silence must output silence.
    void ClearBuffers() noexcept { lowPass.ClearBuffers(); }

private:
    OnePoleLowPass lowPass;
};
} // namespace AudioLib
