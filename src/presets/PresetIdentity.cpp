/*
 * Converts a PresetIdentity to and from the processor's saved record, keeping the user file as its
 * full path.
 */
#include "presets/PresetIdentity.h"

#include "presets/FactoryPresetBank.h"

namespace velvra
{
void publishPresetIdentity (MoravelAudioProcessor& processor, const PresetIdentity& identity)
{
    processor.setSavedPresetIdentity ({ identity.isFactory, identity.factoryIndex, identity.userFile.getFullPathName() });
}

PresetIdentity storedPresetIdentity (MoravelAudioProcessor& processor)
{
    const auto saved = processor.getSavedPresetIdentity();
    // A user preset's index of -1 comes back as 0, and a relative path comes back as no file.
    return { saved.isFactory, juce::jlimit (0, kNumFactoryPresets - 1, saved.factoryIndex),
             juce::File::isAbsolutePath (saved.userPath) ? juce::File (saved.userPath) : juce::File() };
}
} // namespace velvra
