// The reverb module's output tone: a high-pass (the "Low Cut" control, 20 to 2000 Hz) followed
// by a low-pass (the "High Cut" control, 500 to 20000 Hz), both second-order Butterworth
// sections (Q = 1/√2) in direct form I on the left and right channels.
//
// A cut at the end of its range switches its filter off: low cut 21 Hz and below, high cut
// 19999 Hz and above leave the signal untouched. Coefficients are recomputed only when a
// cutoff moves. prepare runs on the preparing thread; process and reset are noexcept, allocate
// nothing and run on the audio thread.
#pragma once

#include "dsp/common/CookbookBiquad.h"

#include <array>

namespace velvra
{
class ReverbOutputFilters
{
public:
    void prepare (double sampleRate) noexcept;

    // Clears the filter memories; the coefficients stay.
    void reset() noexcept;

    // Filters both channels in place; cutoffs in Hz.
    void process (float* left, float* right, int numSamples, float lowCutHz, float highCutHz) noexcept;

private:
    struct Section
    {
        BiquadCoefficients coefficients;
        float designedFor = -1.0f; // Hz; -1 until the first design
        std::array<BiquadState, 2> states {};

        void run (float* left, float* right, int numSamples) noexcept;
    };

    double sampleRate = 44100.0;
    Section highPass, lowPass;
};
} // namespace velvra
