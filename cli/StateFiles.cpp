#include "StateFiles.h"

namespace velvra::cli
{
juce::String loadStateFile (MoravelAudioProcessor& processor, const juce::File& file)
{
    const auto name = "'" + file.getFullPathName() + "'";

    if (! file.existsAsFile())
        return "cannot read the state " + name + ": no such file";

    juce::MemoryBlock block;
    if (! file.loadFileAsData (block))
        return "cannot read the state " + name;

    // The processor ignores what it cannot read; the renderer says so instead of rendering
    // with settings the user did not ask for.
    const int size = static_cast<int> (block.getSize());
    if (juce::AudioProcessor::getXmlFromBinary (block.getData(), size) == nullptr)
        return "the state " + name + " is not a saved Velvra state";

    processor.setStateInformation (block.getData(), size);
    return {};
}

juce::String saveStateFile (MoravelAudioProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);

    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    if (! temporary.getFile().replaceWithData (block.getData(), block.getSize())
        || ! temporary.overwriteTargetFileWithTemporary())
        return "cannot write the state '" + file.getFullPathName() + "'";

    return {};
}
} // namespace velvra::cli
