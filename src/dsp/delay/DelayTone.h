// DelayTone: the tilt control "delay_tone" (t ∈ [−1, 1]) applied to the whole delay bus after the
// taps are rendered. Turning left sweeps a one-pole low-pass from 20 kHz down to 300 Hz; turning
// right lifts an 8 kHz shelf by up to +5 dB and, past t = 0.5, adds a one-pole high-pass rising
// to 1 kHz. Tone 0 leaves the bus untouched.
//
// Ownership and threads: the processor owns one instance. prepare runs in prepareToPlay;
// updateDelayTone and applyDelayTone run on the audio thread once per block (noexcept, no
// allocation, no lock). Until updateDelayTone has been called after prepare (for example when
// "delay_tone" is not bound) applyDelayTone does nothing.
#pragma once

#include "dsp/common/CookbookBiquad.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace velvra
{
class DelayTone
{
public:
    static constexpr std::array<float, 11> kToneLUT { 0.0f, 0.18f, 0.34f, 0.48f, 0.60f, 0.70f, 0.79f, 0.865f, 0.925f, 0.97f, 1.0f };

    // Stores the sample rate, forgets the cached tone (the next update recomputes) and clears
    // the filter memories.
    void prepare (double sampleRate) noexcept;

    // Recomputes the coefficients when tone differs from the cached value.
    void updateDelayTone (float tone, double sampleRate) noexcept;

    // Filters channels 0 and 1 of the bus in place.
    void applyDelayTone (juce::AudioBuffer<float>& bus) noexcept;

    float cachedTone() const noexcept { return tone; }

private:
    static constexpr float kUnsetTone = -99.0f;
    static constexpr int kNumChannels = 2;

    struct ChannelState
    {
        float lowPass = 0.0f;
        BiquadState shelf;
        float highPassX1 = 0.0f, highPassY1 = 0.0f;
    };

    static float curve (float position) noexcept;

    float tone = kUnsetTone;
    bool coefficientsReady = false;
    double sampleRate = 44100.0;
    float lowPassCoeff = 1.0f;
    BiquadCoefficients shelf;
    float highPassCoeff = 0.0f;
    std::array<ChannelState, kNumChannels> channels {};
};
} // namespace velvra
