// Every input the fuzzers kept (tests/fuzz/corpus) and every crash they found
// (tests/fuzz/regressions), replayed through the same entry points and properties as in
// `make fuzz`, so what once broke stays mended.
#include "fuzz/FuzzInputs.h"

#include <gtest/gtest.h>

namespace
{
// Collects the target's files from the corpus folder first, then from the regressions folder; the
// search is not recursive, so files in nested subfolders are not replayed.
juce::Array<juce::File> inputsFor (const juce::String& target)
{
    juce::Array<juce::File> files;
    for (const auto* folder : { "corpus", "regressions" })
        files.addArray (juce::File (VELVRA_FUZZ_DIR).getChildFile (folder).getChildFile (target)
                            .findChildFiles (juce::File::findFiles, false));
    return files;
}

template <typename RunOne>
void replay (const juce::String& target, RunOne&& runOne)
{
    const auto files = inputsFor (target);
    // Fails the test when neither folder holds any file for the target, so a wrong target name
    // cannot pass with nothing run.
    ASSERT_GT (files.size(), 0) << "no inputs for " << target;
    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
        // An empty string means the input kept every property; any other string fails the test and
        // is printed next to the file name.
        EXPECT_EQ (runOne (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize()), juce::String())
            << file.getFileName();
    }
}
} // namespace

TEST (FuzzCorpus, SavedStates)
{
    // One instance, prepared once, takes every state input in turn, so whatever one input leaves
    // behind carries into the next.
    MoravelAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 64);
    processor.prepareToPlay (48000.0, 64);
    replay ("state", [&] (const std::uint8_t* data, std::size_t size) { return velvra::fuzz::restoreState (processor, data, size); });
}

TEST (FuzzCorpus, UserPresetFiles)
{
    MoravelAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 64);
    processor.prepareToPlay (48000.0, 64);
    replay ("user-preset", [&] (const std::uint8_t* data, std::size_t size) { return velvra::fuzz::loadUserPreset (processor, data, size); });
}

TEST (FuzzCorpus, RenderCommandLines)
{
    MoravelAudioProcessor processor;
    // Only the parameter list is needed, so the processor is never prepared.
    const auto parameters = processor.getParameters();
    replay ("render-options", [&] (const std::uint8_t* data, std::size_t size)
            { return velvra::fuzz::parseRenderCommandLine (parameters, data, size); });
}
