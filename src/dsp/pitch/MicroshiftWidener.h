// MicroshiftWidener: widens a stereo bus by mixing a slightly pitched-up copy of its mono sum into
// the left channel and a pitched-down copy into the right. Both copies are read from one short
// modulated delay line (about 27 ms and 53 ms behind at full amount); each voice crossfades two
// read heads half a 50 ms cycle apart under a raised-cosine window. At amount d ∈ [0, 1] the
// voices sit ±20·d cents off pitch and the mix is 0.3·d wet, 1 − 0.3·d dry.
//
// Ownership and threads: the multi-tap delay owns one and prepares it with its own preparation
// (the only allocation). process runs on the audio thread: noexcept, no allocation, no lock. The
// modulation phases run on across blocks and are not reset by release.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace velvra
{
class MicroshiftWidener
{
public:
    void prepare (double sampleRate);

    // Widens channels 0 and 1 in place. Does nothing before prepare, for buffers with fewer
    // than two channels, or when amount ≤ 0.
    void process (juce::AudioBuffer<float>& buffer, float amount) noexcept;

private:
    std::vector<float> ring;
    int mask = 0;
    int writeIndex = 0;
    float sampleRate = 44100.0f;
    float window = 2205.0f;    // samples per modulation cycle
    float baseDelay = 1764.0f; // centre delay of both voices, samples
    float phaseUp = 0.0f, phaseDown = 0.25f;
};
} // namespace velvra
