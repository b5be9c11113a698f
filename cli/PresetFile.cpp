#include "PresetFile.h"

#include "processor/ParameterStateRestore.h"
#include "presets/PresetIdentity.h"
#include "presets/UserPresetFiles.h"

namespace velvra::cli
{
juce::String loadUserPresetFile (MoravelAudioProcessor& processor, const juce::File& file)
{
    const auto name = "'" + file.getFullPathName() + "'";

    if (! file.existsAsFile())
        return "cannot read the preset " + name + ": no such file";

    // The editor ignores a file it cannot read; the renderer says so instead of rendering with
    // settings the user did not ask for.
    const auto tree = readUserPreset (file, processor.parameterTree.state.getType());
    if (! tree)
        return "the preset " + name + " is not a Velvra user preset";

    replaceParameterState (processor.parameterTree, *tree);
    publishPresetIdentity (processor, { false, -1, file });
    processor.hasPresetIdentity = true;
    return {};
}
} // namespace velvra::cli
