// The formats must sound as the command-line renderer does. For a few factory presets the
// host bounces the demo vocal through a fresh instance loaded from the bundle (the preset set
// through the hosted parameters, the renderer's tempo, block size and tail) and compares it
// with velvra-render's output for the same preset and seed. Where the preset's sound does not
// depend on the plug-in's random values the two must agree sample for sample; where it does
// (the diffusion-network reverb's modulators start at random phases, and a hosted instance
// cannot be seeded) their loudness over time must agree. Message thread.
#pragma once

#include "CheckLog.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace hostcheck
{
struct RendererReference
{
    juce::File renderer; // velvra-render
    juce::File vocal;    // the demo vocal (48 kHz stereo)
};

void checkRendererMatch (juce::AudioPluginFormatManager&, const juce::File& bundle, const RendererReference&, CheckLog&);
} // namespace hostcheck
