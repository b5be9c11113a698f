// The one processor a libFuzzer target feeds input after input, prepared as a host prepares
// it, and the check that stops the run when an input breaks a property. Fuzzer main thread.
#pragma once

#include "processor/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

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

// Aborts, so that libFuzzer keeps the input, when `problem` names a broken property.
inline void stopOnProblem (const char* target, const juce::String& problem)
{
    if (problem.isEmpty())
        return;

    std::fprintf (stderr, "%s: %s\n", target, problem.toRawUTF8());
    std::abort();
}

// Runs what the last input posted to the message thread (a restore's editor refresh), as a
// host's loop would between two restores.
inline void runPostedMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
}
} // namespace velvra::fuzz
