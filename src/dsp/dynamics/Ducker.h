// Ducker: lowers the wet signal while the dry input is loud, so echoes and tails come up in
// the gaps between phrases. A peak follower of the dry input (5 ms attack, a hold that
// follows the host tempo, 80 ms release) drives a gain of −amount × (level above −40 dBFS),
// at most −40 dB.
//
// Units: levels as linear amplitude, gains in dB, the hold in samples, `hostBpm` in BPM
// (0 until the host ever reported one). Threads: bind and prepare on the message thread
// while audio is stopped; process on the audio thread, noexcept, no allocation, no lock.
// `ducker_amount` is read once per block; unbound, the ducker does nothing.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace velvra
{
class Ducker
{
public:
    // Binds `ducker_amount` (null when absent).
    void bind (const juce::AudioProcessorValueTreeState& parameters);

    // Attack and release coefficients for the sample rate, a 125 ms hold, state cleared.
    void prepare (double sampleRate);

    // Clears the envelope and the hold.
    void reset() noexcept;

    // Multiplies channels 0 and 1 of `wet` by the ducking gain keyed by `dry` (channel 1 of
    // `dry`, or channel 0 again for a mono key). Processes wet.getNumSamples() samples; `dry`
    // must hold at least as many. With an amount at or below 0.001 the wet is left bit for
    // bit and the envelope and hold stay frozen.
    void process (juce::AudioBuffer<float>& wet, const juce::AudioBuffer<float>& dry, float hostBpm) noexcept;

private:
    float gainFor (float amount) const noexcept;

    std::atomic<float>* amountParam = nullptr;
    double sampleRate = 44100.0;
    float envelope = 0.0f;
    float attack = 0.0f;
    float release = 0.0f;
    int holdSamples = 0;
    int holdCounter = 0;
};
} // namespace velvra
