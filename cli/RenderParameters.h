// The renderer's view of the processor's host parameters: lookup by ID with suggestions for
// mistyped IDs, reading value text in plain units, setting a value the way host automation
// does, and the listing printed by --list-params.
//
// Plain units are the parameter's own: the number in its range for floats, the item index
// for choices (an item name is read too), 0/1 for switches (on/off and true/false too).
// Message thread, before playback.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace velvra::cli
{
using ParameterList = juce::Array<juce::AudioProcessorParameter*>;

juce::RangedAudioParameter* findParameter (const ParameterList& parameters, const juce::String& id);

// IDs close to a mistyped one (small edit distance, or one contains the other), best first.
juce::StringArray closeParameterIds (const ParameterList& parameters, const juce::String& id, int maxCount = 3);

// The value the text names, in plain units; empty when the text names no value of this
// kind. The result is not checked against the range.
std::optional<float> readPlainValue (const juce::RangedAudioParameter& parameter, const juce::String& text);

bool isInRange (const juce::RangedAudioParameter& parameter, float plainValue);
juce::String describeRange (const juce::RangedAudioParameter& parameter);

// Sets the value through the parameter's normalised setter, which notifies listeners like
// host automation; the parameter snaps it to its step.
void setPlainValue (juce::RangedAudioParameter& parameter, float plainValue);

// A header and one line per parameter in host order: ID, name, default, current value, range.
juce::String formatParameterList (const ParameterList& parameters);
} // namespace velvra::cli
