// libFuzzer target: any bytes as a user preset file (FuzzInputs.h, loadUserPreset), loaded into
// one prepared processor, input after input, as a user choosing preset after preset.
#include "fuzz/FuzzInputs.h"
#include "fuzz/PreparedProcessor.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static velvra::fuzz::PreparedProcessor fixture;

    if (const auto problem = velvra::fuzz::loadUserPreset (fixture.processor, data, size); problem.isNotEmpty())
    {
        std::fprintf (stderr, "velvra_fuzz_user_preset: %s\n", problem.toRawUTF8());
        std::abort();
    }
    return 0;
}
