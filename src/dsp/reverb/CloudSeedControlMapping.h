// How the reverb module's controls configure the diffusion-network reverb: the style's preset
// first, then the settings that follow the controls (line delay and decay, diffusion feedbacks,
// damping cutoff, early and line levels from size, pre-delay, input high- and low-pass).
// Runs on the audio thread when a control or the style changes; nothing allocates.
#pragma once

#include "dsp/ReverbControls.h"
#include "dsp/reverb/CloudSeedReverbController.h"

namespace velvra
{
void applyCloudSeedControls (CloudSeed::ReverbController& controller, const ReverbControls& controls) noexcept;
} // namespace velvra
