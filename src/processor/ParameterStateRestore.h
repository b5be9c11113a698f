// Replaces the live parameter tree with one read from outside the plug-in: a host's saved
// state or a user preset file. Whatever the outside tree's element was called, the live tree
// keeps its own type, so what the host saves next still restores. A value that is no finite
// number ("nan", "inf" in a damaged file) cannot be read: left in, it would reach the stages
// as NaN and silence the output for good, so that parameter keeps the value it has; so does a
// parameter the outside tree leaves out (older or hand-edited files). Afterwards every
// parameter's normalised value is the normalised form of its restored value, as a host reads it.
// An attribute a damaged file gives twice counts once, by its first value.
// Thread: wherever the caller may replace the state (message thread, or the host's restore).
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace velvra
{
void replaceParameterState (juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& incoming);
} // namespace velvra
