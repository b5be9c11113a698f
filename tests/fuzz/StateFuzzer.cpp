// libFuzzer target: any bytes as a saved plug-in state (FuzzInputs.h, restoreState), restored
// into one prepared processor, input after input, as a host restoring project after project.
#include "fuzz/FuzzInputs.h"
#include "fuzz/PreparedProcessor.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static velvra::fuzz::PreparedProcessor fixture;

    if (const auto problem = velvra::fuzz::restoreState (fixture.processor, data, size); problem.isNotEmpty())
    {
        std::fprintf (stderr, "velvra_fuzz_state: %s\n", problem.toRawUTF8());
        std::abort();
    }

    // Every restore posts a refresh to the message thread: let them run as a host's loop would.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
    return 0;
}
