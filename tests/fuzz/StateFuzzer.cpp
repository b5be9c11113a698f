// libFuzzer target: any bytes as a saved plug-in state (FuzzInputs.h, restoreState), restored
// into one prepared processor, input after input, as a host restoring project after project.
#include "fuzz/FuzzInputs.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

namespace
{
struct Fixture
{
    Fixture()
    {
        processor.setPlayConfigDetails (2, 2, 48000.0, 64);
        processor.prepareToPlay (48000.0, 64);
    }

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    MoravelAudioProcessor processor;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static Fixture fixture;

    if (const auto problem = velvra::fuzz::restoreState (fixture.processor, data, size); problem.isNotEmpty())
    {
        std::fprintf (stderr, "velvra_fuzz_state: %s\n", problem.toRawUTF8());
        std::abort();
    }

    // Every restore posts a refresh to the message thread: let them run as a host's loop would.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
    return 0;
}
