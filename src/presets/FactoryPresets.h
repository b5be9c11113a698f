// Applying a factory preset to a parameter tree, and finding a preset by number or name. Knows no
// processor or editor, so the processor's start-up seeding, the editor's preset menu and the
// command-line renderer share one rule.
//
// Thread: applyFactoryPresetEntries runs on the message thread (in a tool without a message
// loop, on the thread that owns the processor). It goes through each parameter's host-notifying
// setter, so the host, attachments and listeners see every change at once and the audio thread
// sees the new raw values at its next block. The lookups are pure and may run anywhere.
#pragma once

#include "presets/FactoryPresetBank.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace velvra
{
// Sets the 70 parameters of factory preset `index` (0..14) on `tree`, in the bank's order. Each
// plain value becomes the parameter's 0..1 position through its range (skew honoured), clamped to
// [0, 1], and goes to setValueNotifyingHost. An ID the tree does not know is skipped and the
// others still apply. An index outside 0..14 changes nothing.
void applyFactoryPresetEntries (juce::AudioProcessorValueTreeState& tree, int index);

// The preset whose name equals `name` ignoring case.
std::optional<int> findFactoryPresetByName (const juce::String& name);

// For a command line: "0" to "14" pick a preset by index, any other text picks one by name
// (ignoring case and surrounding white space).
std::optional<int> findFactoryPreset (const juce::String& indexOrName);
} // namespace velvra
