// Saved plug-in states as files for the renderer: --state-in renders with a state a host
// saved (the same bytes as the plug-in's getStateInformation), --state-out keeps a render's
// settings. Main thread of the renderer; errors come back as one line of text.
#pragma once

#include "processor/PluginProcessor.h"

namespace velvra::cli
{
// Restores the processor from a state file; empty on success.
juce::String loadStateFile (MoravelAudioProcessor& processor, const juce::File& file);

// Writes the processor's state to a file through a temporary file beside it, so a failure
// never leaves a half-written state; empty on success.
juce::String saveStateFile (MoravelAudioProcessor& processor, const juce::File& file);
} // namespace velvra::cli
