// Loads a plug-in bundle the way a DAW does: the format that recognises the path scans the
// bundle for its description, then the instance is created on the message thread.
// LV2 hosts keep the first bundle that declares a URI, so an installed copy in the LV2
// folders hides the bundle asked for: an identical copy may stand in (and is named in the
// report), a different one fails the check. Message thread only.
#pragma once

#include "CheckLog.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace hostcheck
{
// Registers the formats the check understands: VST3 and LV2.
void addHostedFormats (juce::AudioPluginFormatManager&);

// Logs the "bundle", "description" and "instance" checks; null when one of them fails.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::AudioPluginFormatManager&, const juce::File& bundle,
                                                       double sampleRate, int blockSize, CheckLog&);
} // namespace hostcheck
