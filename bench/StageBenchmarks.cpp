// Per-stage benchmarks at 48 kHz in 256-sample blocks: each stage alone, bound to a real
// parameter tree, fed the looping vocal-like phrase. Counter "rtf": seconds of audio per CPU
// second.
#include "BenchSupport.h"

#include "dsp/delay/DelayTone.h"
#include "dsp/dynamics/Ducker.h"
#include "dsp/pitch/MicroshiftWidener.h"
#include "dsp/delay/MultiTapDelay.h"
#include "dsp/delay/PreDelay.h"
#include "dsp/reverb/ReverbEngine.h"
#include "dsp/pitch/StereoPitchDetune.h"
#include "dsp/motion/StereoRotator.h"

namespace
{
using velvra::bench::LoopingInput;
using velvra::bench::reportRealTimeFactor;

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

// The parameter tree the stages bind to: a processor that is never prepared, at the start-up
// settings, with values set as plain units.
struct Parameters
{
    void set (const char* id, float plainValue)
    {
        auto* p = processor->parameterTree.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    juce::AudioProcessorValueTreeState& tree() { return processor->parameterTree; }

    std::unique_ptr<MoravelAudioProcessor> processor = std::make_unique<MoravelAudioProcessor>();
};

// Times `step` on successive blocks of the looping phrase and reports the real-time factor.
template <typename Step>
void runBlocks (benchmark::State& state, Step&& step)
{
    LoopingInput input (kRate, kBlock);

    for (auto _ : state)
        step (input.next());

    reportRealTimeFactor (state, kRate, kBlock);
}

void PreDelayStage (benchmark::State& state)
{
    Parameters p;
    p.set ("predelay_ms", 20.0f);
    velvra::PreDelay stage;
    stage.bind (p.tree());
    stage.prepare (kRate);
    runBlocks (state, [&] (juce::AudioBuffer<float>& block) { stage.process (block); });
}
BENCHMARK (PreDelayStage);

// The two Rubber Band live shifters, at the 0 cents the processor runs them with.
void DetuneStage (benchmark::State& state)
{
    Parameters p;
    velvra::StereoPitchDetune stage;
    stage.bind (p.tree());
    stage.prepare (kRate, kBlock);
    runBlocks (state, [&] (juce::AudioBuffer<float>& block) { stage.process (block, kBlock); });
}
BENCHMARK (DetuneStage);

// Args: mode (0 single, 1 dual, 2 ping pong), tap 1 style, tap 2 style, saturation in %.
void DelayStage (benchmark::State& state)
{
    Parameters p;
    p.set ("delay_mode", static_cast<float> (state.range (0)));
    p.set ("delay_style", static_cast<float> (state.range (1)));
    p.set ("delay_style_2", static_cast<float> (state.range (2)));
    p.set ("delay_saturation", 0.01f * static_cast<float> (state.range (3)));
    p.set ("tap1_sync", 0.0f);
    p.set ("tap2_sync", 0.0f);
    p.set ("tap1_time_ms", 250.0f);
    p.set ("tap2_time_ms", 375.0f);
    p.set ("tap1_feedback", 0.5f);
    p.set ("tap2_feedback", 0.5f);
    p.set ("tap1_hpf", 150.0f);
    p.set ("tap2_lpf", 8000.0f);
    p.set ("macro_width", 67.0f);

    velvra::MultiTapDelay stage;
    stage.bind (p.tree());
    stage.prepare (kRate);
    stage.setTempo (velvra::bench::kTempo);
    runBlocks (state, [&] (juce::AudioBuffer<float>& block) { stage.process (block); });
}
// Every mode with both taps in each style, then Dual with the two tape styles (Studio Tape on
// tap 1, Old Tape on tap 2); saturation 0 and 50 %.
void delayCases (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "mode", "style1", "style2", "sat" });
    for (int mode = 0; mode < 3; ++mode)
        for (int style = 0; style < 5; ++style)
            for (int sat : { 0, 50 })
                b->Args ({ mode, style, style, sat });
    for (int sat : { 0, 50 })
        b->Args ({ 1, 1, 2, sat });
}
BENCHMARK (DelayStage)->Apply (delayCases);

// The widener alone at the default width.
void WidenerStage (benchmark::State& state)
{
    velvra::MicroshiftWidener stage;
    stage.prepare (kRate);
    runBlocks (state, [&] (juce::AudioBuffer<float>& block) { stage.process (block, 0.67f); });
}
BENCHMARK (WidenerStage);

// Arg: 0 rotates a stereo block, 1 pans two tap blocks in mirror.
void RotatorStage (benchmark::State& state)
{
    Parameters p;
    p.set ("rotator_rate", 0.8f);
    p.set ("rotator_depth", 0.7f);
    p.set ("rotator_chaos", 0.3f);
    p.set ("rotator_secondary_depth", 0.2f);
    p.set ("rotator_smoothness", 1.0f);

    velvra::StereoRotator stage;
    stage.bind (p.tree(), velvra::StereoRotator::kRotator1Ids);
    stage.setSeed (velvra::bench::kSeed);
    stage.prepare (kRate);
    LoopingInput other (kRate, kBlock);
    const bool mirrored = state.range (0) != 0;

    runBlocks (state, [&] (juce::AudioBuffer<float>& block)
    {
        if (mirrored)
            stage.processMirrored (block, other.next(), kBlock);
        else
            stage.process (block);
    });
}
BENCHMARK (RotatorStage)->ArgName ("mirrored")->Arg (0)->Arg (1);

// Arg: the reverb style (0 Plate, 1 Plate 2, 2 Hall, 3 Chamber, 4 Gated), at decay 4 s,
// SPACE 100 % (the whole wet signal).
void ReverbStage (benchmark::State& state)
{
    Parameters p;
    p.set ("reverb_style", static_cast<float> (state.range (0)));
    p.set ("reverb_decay", 4.0f);
    p.set ("reverb_size", 0.5f);
    p.set ("reverb_predelay", 20.0f);

    velvra::ReverbEngine stage;
    stage.bind (p.tree());
    stage.setSeed (velvra::bench::kSeed);
    stage.prepare (kRate, kBlock);
    runBlocks (state, [&] (juce::AudioBuffer<float>& block) { stage.process (block, 1.0f); });
}
BENCHMARK (ReverbStage)->ArgName ("style")->DenseRange (0, 4);

void DuckerStage (benchmark::State& state)
{
    Parameters p;
    p.set ("ducker_amount", 0.5f);
    velvra::Ducker stage;
    stage.bind (p.tree());
    stage.prepare (kRate);
    LoopingInput dry (kRate, kBlock);
    runBlocks (state, [&] (juce::AudioBuffer<float>& wet) { stage.process (wet, dry.next(), static_cast<float> (velvra::bench::kTempo)); });
}
BENCHMARK (DuckerStage);

// The delay tone bright enough to run all three of its filters.
void ToneStage (benchmark::State& state)
{
    velvra::DelayTone stage;
    stage.prepare (kRate);
    runBlocks (state, [&] (juce::AudioBuffer<float>& block)
    {
        stage.updateDelayTone (0.6f, kRate);
        stage.applyDelayTone (block);
    });
}
BENCHMARK (ToneStage);
} // namespace
