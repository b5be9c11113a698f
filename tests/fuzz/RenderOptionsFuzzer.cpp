// libFuzzer target: any bytes as a velvra-render command line, one argument per line
// (FuzzInputs.h, parseRenderCommandLine), against the processor's parameters.
#include "fuzz/FuzzInputs.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

namespace
{
struct Fixture
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    MoravelAudioProcessor processor;
    const velvra::cli::ParameterList parameters = processor.getParameters();
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static Fixture fixture;

    if (const auto problem = velvra::fuzz::parseRenderCommandLine (fixture.parameters, data, size); problem.isNotEmpty())
    {
        std::fprintf (stderr, "velvra_fuzz_render_options: %s\n", problem.toRawUTF8());
        std::abort();
    }
    return 0;
}
