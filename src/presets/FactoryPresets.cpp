/*
 * Applies one bank entry list to the parameter tree and turns a preset number or name into a bank
 * index; findFactoryPreset tries the exact index text first, then falls back to a name lookup.
 */
#include "presets/FactoryPresets.h"

namespace velvra
{
void applyFactoryPresetEntries (juce::AudioProcessorValueTreeState& tree, int index)
{
    if (! isFactoryPresetIndex (index))
    {
        jassertfalse; // callers pass preset menu results or 0 only
        return;
    }

    for (const auto& entry : kFactoryPresets[index])
    {
        // The ID is built from a pointer and a length, so it needs no terminating null.
        auto* parameter = tree.getParameter (juce::String (entry.id.data(), entry.id.size()));

        if (parameter == nullptr)
            continue;

        const auto normalised = parameter->getNormalisableRange().convertTo0to1 (entry.value);
        parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
    }
}

std::optional<int> findFactoryPresetByName (const juce::String& name)
{
    for (int i = 0; i < kNumFactoryPresets; ++i)
        if (name.equalsIgnoreCase (kFactoryPresetNames[i]))
            return i;

    return std::nullopt;
}

std::optional<int> findFactoryPreset (const juce::String& indexOrName)
{
    const auto text = indexOrName.trim();

    // Only the plain decimal form matches, so "03" is not taken as preset 3 and goes to the name
    // lookup instead.
    for (int i = 0; i < kNumFactoryPresets; ++i)
        if (text == juce::String (i))
            return i;

    return findFactoryPresetByName (text);
}
} // namespace velvra
