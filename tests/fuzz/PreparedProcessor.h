// What a libFuzzer target that restores or loads settings feeds, input after input: the JUCE
// runtime and one processor prepared for 48 kHz stereo in blocks of 64 samples, as the corpus
// replay tests prepare theirs. Thread: the fuzzer's only thread, which is the message thread.
#pragma once

#include "plugin/PluginProcessor.h"

#include <juce_events/juce_events.h>

namespace velvra::fuzz
{
struct PreparedProcessor
{
    PreparedProcessor()
    {
        processor.setPlayConfigDetails (2, 2, 48000.0, 64);
        processor.prepareToPlay (48000.0, 64);
    }

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    MoravelAudioProcessor processor;
};
} // namespace velvra::fuzz
