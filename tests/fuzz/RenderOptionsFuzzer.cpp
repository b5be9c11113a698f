// libFuzzer target: any bytes as a velvra-render command line, one argument per line
// (FuzzInputs.h, parseRenderCommandLine), against the processor's parameters.
#include "fuzz/FuzzInputs.h"
#include "fuzz/PreparedProcessor.h"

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

    velvra::fuzz::stopOnProblem ("velvra_fuzz_render_options",
                                 velvra::fuzz::parseRenderCommandLine (fixture.parameters, data, size));
    return 0;
}
