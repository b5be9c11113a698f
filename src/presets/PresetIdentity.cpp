#include "presets/PresetIdentity.h"

#include "presets/FactoryPresetBank.h"

namespace velvra
{
void publishPresetIdentity (MoravelAudioProcessor& processor, const PresetIdentity& identity)
{
    processor.storedPresetIsFactory = identity.isFactory;
    processor.storedPresetFactoryIndex = identity.factoryIndex;

    const juce::ScopedLock lock (processor.presetPathLock);
    processor.storedPresetUserPath = identity.userFile.getFullPathName();
}

PresetIdentity storedPresetIdentity (MoravelAudioProcessor& processor)
{
    juce::String path;
    {
        const juce::ScopedLock lock (processor.presetPathLock);
        path = processor.storedPresetUserPath;
    }

    return { processor.storedPresetIsFactory.load(),
             juce::jlimit (0, kNumFactoryPresets - 1, processor.storedPresetFactoryIndex.load()),
             juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File() };
}
} // namespace velvra
