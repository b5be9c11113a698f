// Shared pieces of the benchmarks: the looping vocal-like input, the real-time-factor counter,
// a prepared processor set to a factory preset, and the per-thread CPU clock.
//
// Real-time factor: seconds of audio processed per CPU second of the benchmark thread
// (single thread), so 1 means just real time and 15 means fifteen times faster.
#pragma once

#include "presets/FactoryPresets.h"
#include "processor/PluginProcessor.h"
#include "support/ProcessorHarness.h"
#include "support/VocalLikeSignal.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace velvra::bench
{
inline constexpr double kTempo = 120.0;
inline constexpr juce::int64 kSeed = 7;
inline constexpr double kLoopSeconds = 2.0; // the phrase, its gaps and a second of tail

// Input blocks cut in turn from a looping two-second phrase, so stages see singing, gaps
// and tails in a realistic mix.
class LoopingInput
{
public:
    LoopingInput (double sampleRate, int blockSize)
        : phrase (velvra::test::vocalLikePhrase (sampleRate, static_cast<int> (kLoopSeconds * sampleRate) / blockSize * blockSize)),
          block (2, blockSize)
    {
    }

    // The next block, freshly copied (stages process in place).
    juce::AudioBuffer<float>& next() noexcept
    {
        const int n = block.getNumSamples();
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, phrase, ch, position, n);
        position = (position + n) % phrase.getNumSamples();
        return block;
    }

private:
    juce::AudioBuffer<float> phrase;
    juce::AudioBuffer<float> block;
    int position = 0;
};

inline void reportRealTimeFactor (benchmark::State& state, double sampleRate, int blockSize)
{
    const double audioSeconds = static_cast<double> (state.iterations()) * blockSize / sampleRate;
    state.counters["rtf"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}

// CPU time of the calling thread, in seconds.
inline double threadCpuSeconds() noexcept
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + 1.0e-9 * static_cast<double> (t.tv_nsec);
}

// A processor driven like a host: stereo, a play head at kTempo, seeded, set to a factory
// preset and prepared. Heap-held: the processor is a large object.
struct PreparedProcessor
{
    PreparedProcessor (int preset, double sampleRate, int blockSize)
    {
        playHead.bpm = kTempo;
        if (preset >= 0)
            velvra::applyFactoryPresetEntries (processor->parameterTree, preset);
        processor->seedRandomSources (kSeed);
        processor->setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor->setPlayHead (&playHead);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    ~PreparedProcessor() { processor->setPlayHead (nullptr); }

    void process (juce::AudioBuffer<float>& block) noexcept { processor->processBlock (block, midi); }

    void set (const char* id, float plainValue)
    {
        auto* p = processor->parameterTree.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    velvra::test::FixedPlayHead playHead;
    std::unique_ptr<MoravelAudioProcessor> processor = std::make_unique<MoravelAudioProcessor>();
    juce::MidiBuffer midi;
};
} // namespace velvra::bench
