// libFuzzer target: any bytes as a saved plug-in state (FuzzInputs.h, restoreState), restored
// into one prepared processor, input after input, as a host restoring project after project.
#include "fuzz/FuzzInputs.h"
#include "fuzz/PreparedProcessor.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static velvra::fuzz::PreparedProcessor fixture;

    velvra::fuzz::stopOnProblem ("velvra_fuzz_state", velvra::fuzz::restoreState (fixture.processor, data, size));
    velvra::fuzz::runPostedMessages();
    return 0;
}
