// The plug-in's own parameters as a host lists them. A host may add one of its own (a
// bypass switch), and formats keep the string IDs or not: LV2 ends each parameter's URI
// with it, VST3 turns it into a number. So a parameter is found by its ID where the format
// keeps it, else by its display name. Message thread.
#pragma once

#include "processor/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <vector>

namespace hostcheck
{
struct ExpectedParameter
{
    juce::String id, name;
    velvra::ParamSpec spec; // kind, range, step and choices (its id and name fields unused)
};

// The parameters the plug-in declares, in its own order.
const std::vector<ExpectedParameter>& expectedParameters();

// Normalised values travel as float or double depending on the format.
inline constexpr float kValueTolerance = 1.0e-4f;

// The normalised value a hosted parameter takes for a plain value in the plug-in's own units
// (a choice's item index, 0 or 1 for a switch). The plug-in's range, skew and step apply:
// switches and choices take their step, other values go through the format's own
// text-to-value conversion. Empty when the parameter is not hosted.
std::optional<float> hostedValueFor (juce::AudioPluginInstance&, const juce::String& id, float plain);

// Sets a hosted parameter to that value, as a host's preset or automation does. False when the
// parameter is not hosted.
bool setPlainValue (juce::AudioPluginInstance&, const juce::String& id, float plain);

// The plug-in's audio thread writes these itself every block without telling the host (the
// feedback macro drives both tap feedbacks; the detune amount is reset): checks that compare
// what the host shows with a value set or saved leave them out.
bool writtenByThePlugin (const juce::String& id);

// A random value on the parameter's grid, in plain units.
float randomPlainValue (const ExpectedParameter&, juce::Random&);

// The ID the host gives a parameter (empty for a parameter that is not a hosted one).
juce::String hostedParameterId (juce::AudioProcessorParameter*);

// True when the host's parameter ID is the string ID itself or a URI ending in ":" and it.
bool hostedIdMatches (const juce::String& hostedId, const juce::String& id);

// The hosted parameter for a declared ID (by ID, else by its display name), or null.
juce::AudioProcessorParameter* findHostedParameter (juce::AudioPluginInstance&, const juce::String& id);

// The parameters the host lists, less the host's own bypass switch.
juce::Array<juce::AudioProcessorParameter*> pluginParameters (juce::AudioPluginInstance&);
} // namespace hostcheck
