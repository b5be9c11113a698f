// The whole processBlock, as a host runs it: every factory preset at 44.1 and 48 kHz in blocks
// of 64, 256 and 512 samples (counter "rtf": seconds of audio per CPU second, one thread).
// Then the chain beside the detune stage's two Rubber Band shifters, which set the floor of
// the whole plug-in: a twin detune stage fed the same blocks measures the shifters' own work,
// and "rtf_without_shifters" is the audio time over the CPU time of processBlock less that.
#include "BenchSupport.h"

#include "dsp/pitch/StereoPitchDetune.h"

namespace
{
using velvra::bench::LoopingInput;
using velvra::bench::PreparedProcessor;
using velvra::bench::threadCpuSeconds;

void ProcessBlock (benchmark::State& state)
{
    const auto preset = static_cast<int> (state.range (0));
    const auto rate = static_cast<double> (state.range (1));
    const auto block = static_cast<int> (state.range (2));
    state.SetLabel (velvra::kFactoryPresetNames[preset]);

    PreparedProcessor processor (preset, rate, block);
    LoopingInput input (rate, block);

    for (auto _ : state)
        processor.process (input.next());

    velvra::bench::reportRealTimeFactor (state, rate, block);
}
BENCHMARK (ProcessBlock)
    ->ArgNames ({ "preset", "rate", "block" })
    ->ArgsProduct ({ benchmark::CreateDenseRange (0, velvra::kNumFactoryPresets - 1, 1), { 44100, 48000 }, { 64, 256, 512 } });

// At 48 kHz in 256-sample blocks. The reported time is processBlock's less the shifters'.
void ChainWithoutShifters (benchmark::State& state)
{
    constexpr double rate = 48000.0;
    constexpr int block = 256;
    const auto preset = static_cast<int> (state.range (0));
    state.SetLabel (velvra::kFactoryPresetNames[preset]);

    PreparedProcessor processor (preset, rate, block);
    velvra::StereoPitchDetune shifters;
    shifters.bind (processor.processor->parameterTree);
    shifters.prepare (rate, block);

    LoopingInput input (rate, block);
    juce::AudioBuffer<float> twinBlock (2, block);
    double wholeSeconds = 0.0, shifterSeconds = 0.0;

    for (auto _ : state)
    {
        auto& b = input.next();
        twinBlock.makeCopyOf (b, true);

        const double t0 = threadCpuSeconds();
        processor.process (b);
        const double t1 = threadCpuSeconds();
        shifters.process (twinBlock, block);
        const double t2 = threadCpuSeconds();

        wholeSeconds += t1 - t0;
        shifterSeconds += t2 - t1;
        state.SetIterationTime (std::max (0.0, (t1 - t0) - (t2 - t1)));
    }

    const double audioSeconds = static_cast<double> (state.iterations()) * block / rate;
    state.counters["rtf"] = audioSeconds / wholeSeconds;
    state.counters["rtf_shifters"] = audioSeconds / shifterSeconds;
    state.counters["rtf_without_shifters"] = audioSeconds / std::max (1.0e-9, wholeSeconds - shifterSeconds);
}
BENCHMARK (ChainWithoutShifters)
    ->ArgName ("preset")
    ->DenseRange (0, velvra::kNumFactoryPresets - 1)
    ->UseManualTime();
} // namespace
