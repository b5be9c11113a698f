// The fixed CloudSeed settings behind each diffusion-network reverb style: tap pattern,
// diffusion density, number of lines and modulation. "Hall" and "Chamber" have their own sets;
// every other style ("Plate 2", "Gated", and "Plate" while it crossfades out of a CloudSeed
// style) uses the default set. The common settings come first, seeds before the settings that
// draw on their random values.
//
// The reverb engine applies a preset first and then overrides the control-dependent settings
// (line feedback diffusion, early and line levels among them). Audio thread; nothing allocates.
#pragma once

#include "dsp/reverb/ReverbStyle.h"
#include "dsp/reverb/cloudseed/ReverbController.h"

#include <array>

namespace velvra
{
// One setting: its normalised 0..1 value and the applied value sent to the channels.
struct CloudSeedSetting
{
    CloudSeed::Parameter parameter;
    double normalised;
    double applied;
};

inline constexpr int kCloudSeedPresetSettingCount = 30;

// The style's settings in their order of application.
std::array<CloudSeedSetting, kCloudSeedPresetSettingCount> cloudSeedStyleSettings (ReverbStyle style) noexcept;

// Writes the style's settings into the controller and both its channels.
void applyCloudSeedStylePreset (CloudSeed::ReverbController& controller, ReverbStyle style) noexcept;
} // namespace velvra
