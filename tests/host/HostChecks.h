// The checks the host makes on a loaded instance, in the order Main runs them. Each logs
// one line per check. Message thread; the processing runs here too, as in a DAW's offline
// render.
#pragma once

#include "CheckLog.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace hostcheck
{
// Name, parameters and MIDI, as the host sees them before preparing.
void checkIdentity (juce::AudioPluginInstance&, CheckLog&);

// Asks for a stereo main input and output; false when the plug-in refuses them.
bool checkBuses (juce::AudioPluginInstance&, CheckLog&);

// Latency and tail, once prepared.
void checkTiming (juce::AudioPluginInstance&, CheckLog&);

// The values the host shows once prepared, before it set any: the plug-in's own.
void checkShownValues (juce::AudioPluginInstance&, CheckLog&);

// Noise and sines through the prepared plug-in: finite, bounded output, and the dry path
// exact with the host setting "wet_dry" to 0.
void checkAudio (juce::AudioPluginInstance&, CheckLog&);

// Saved state brings changed parameters back.
void checkState (juce::AudioPluginInstance&, CheckLog&);

// The presets the host lists, and one of them loaded from the host.
void checkPresets (juce::AudioPluginInstance&, CheckLog&);

// Opens the editor in a window for a moment and closes it; skipped without a display.
void checkEditor (juce::AudioPluginInstance&, CheckLog&);
} // namespace hostcheck
