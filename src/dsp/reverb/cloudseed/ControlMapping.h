// How the reverb module's controls configure the diffusion-network reverb: the style's preset
// first, then the settings that follow the controls (line delay and decay, diffusion feedbacks,
// damping cutoff, early and line levels from size, pre-delay, input high- and low-pass).
// Runs on the audio thread when a control or the style changes; nothing allocates.
#pragma once

#include "dsp/reverb/ReverbControls.h"
#include "dsp/reverb/cloudseed/ReverbController.h"

namespace velvra
{
void applyCloudSeedControls (CloudSeed::ReverbController& controller, const ReverbControls& controls) noexcept;

// The buffer lengths the reverb needs at sampleRate (Hz) to hold every setting this mapping and
// the style presets can make: each all-pass stage and line delay at its longest plus its
// deepest sweep, the early-reflection taps at their longest plus one chunk; the pre-delay keeps
// its full second. Never longer than CloudSeed::Capacity::Full. Any thread.
CloudSeed::Capacity cloudSeedCapacity (int sampleRate) noexcept;
} // namespace velvra
