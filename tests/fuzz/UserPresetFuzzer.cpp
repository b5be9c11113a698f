// libFuzzer target: any bytes as a user preset file (FuzzInputs.h, loadUserPreset), loaded
// into one prepared processor, input after input, as a user picking preset after preset.
#include "fuzz/FuzzInputs.h"
#include "fuzz/PreparedProcessor.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static velvra::fuzz::PreparedProcessor fixture;

    velvra::fuzz::stopOnProblem ("velvra_fuzz_user_preset", velvra::fuzz::loadUserPreset (fixture.processor, data, size));
    return 0;
}
