// The reverb module's user controls: the raw-value pointers bound once at preparation and the
// per-block snapshot read through them. A null pointer reads as the fallback value given here.
// Binding runs on the preparing thread; read is noexcept and lock-free (audio thread).
#pragma once

#include "dsp/reverb/ReverbStyle.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace velvra
{
// One block's control values, in the controls' own units.
struct ReverbControls
{
    float size = 0.5f;            // 0 .. 1
    float decaySeconds = 8.0f;    // seconds
    float diffusion = 0.7f;       // 0 .. 1
    float damping = 0.0f;         // 0 .. 1
    float preDelayMs = 0.0f;      // ms
    float lowCutHz = 20.0f;       // Hz, 21 and below: off
    float highCutHz = 20000.0f;   // Hz, 19999 and above: off
    ReverbStyle style = ReverbStyle::plate;
    float outputGainDb = 0.0f;    // dB, -24 .. 12

    // The values that shape the diffusion-network reverb (not the output gain).
    bool sameCloudSeedControls (const ReverbControls& other) const noexcept;
};

struct ReverbParameterPointers
{
    std::atomic<float>* size = nullptr;
    std::atomic<float>* decay = nullptr;
    std::atomic<float>* diffusion = nullptr;
    std::atomic<float>* damping = nullptr;
    std::atomic<float>* preDelay = nullptr;
    std::atomic<float>* lowCut = nullptr;
    std::atomic<float>* highCut = nullptr;
    std::atomic<float>* style = nullptr;
    std::atomic<float>* outputGain = nullptr;

    // Looks up "reverb_size", "reverb_decay", "reverb_diffusion", "reverb_damping",
    // "reverb_predelay", "reverb_lowcut", "reverb_highcut", "reverb_style" and
    // "reverb_output_gain"; a missing parameter stays null. Message or preparing thread.
    static ReverbParameterPointers bind (const juce::AudioProcessorValueTreeState& tree);

    // Size, diffusion and damping clamped to 0..1, output gain to -24..12 dB, the style rounded
    // and clamped; decay, pre-delay and the cuts as they stand.
    ReverbControls read() const noexcept;
};
} // namespace velvra
