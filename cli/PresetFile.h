// A user preset file for the renderer: --preset-file renders with the settings of an ".mrp"
// file as the editor saves it, read by the same loader as the editor's preset menu. Main thread
// of the renderer; errors come back as one line of text.
#pragma once

#include "processor/PluginProcessor.h"

namespace velvra::cli
{
// Replaces the processor's parameter state with the preset's and makes the file the current
// preset (so a --snapshot shows its name and a --state-out keeps it); empty on success.
juce::String loadUserPresetFile (MoravelAudioProcessor& processor, const juce::File& file);
} // namespace velvra::cli
