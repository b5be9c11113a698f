// Feeds a prepared processor the way a host's audio callback does: a stereo signal cut into
// blocks (the last one shorter), an optional hook before each block (where a
// host delivers automation), and for every block the output checks of OutputChecks.h and the
// heap allocations and mutex locks processBlock made. Calling thread = the audio thread.
#pragma once

#include "support/AllocationCounter.h"
#include "support/LockCounter.h"
#include "support/OutputChecks.h"

#include "processor/PluginProcessor.h"

#include <span>

namespace velvra::test
{
class BlockDriver
{
public:
    BlockDriver (MoravelAudioProcessor& processorToDrive, int maxBlockSize)
        : processor (processorToDrive), work (2, juce::jmax (1, maxBlockSize))
    {
    }

    // Processes `input` in blocks of the given sizes, taken in turn (0 is an empty block);
    // beforeBlock (firstSample, numSamples) runs before every block. When `capture` is given
    // it receives the output, as long as the input.
    template <typename BeforeBlock>
    void run (const juce::AudioBuffer<float>& input, std::span<const int> blockSizes, BeforeBlock&& beforeBlock,
              juce::AudioBuffer<float>* capture = nullptr)
    {
        if (capture != nullptr)
            capture->setSize (2, input.getNumSamples());

        for (int start = 0, index = 0; start < input.getNumSamples(); ++index)
        {
            const int size = blockSizes[size_t (index) % blockSizes.size()];
            jassert (size >= 0 && size <= work.getNumSamples());
            const int n = juce::jmin (size, input.getNumSamples() - start);
            beforeBlock (start, n);

            juce::AudioBuffer<float> block (work.getArrayOfWritePointers(), 2, n);
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, input, ch, start, n);

            {
                ScopedAllocationCount allocationCount;
                ScopedLockCount lockCount;
                processor.processBlock (block, midi);
                allocations += allocationCount.count();
                locks += lockCount.count();
            }

            stats.add (block);
            if (capture != nullptr)
                for (int ch = 0; ch < 2; ++ch)
                    capture->copyFrom (ch, start, block, ch, 0, n);
            start += n;
        }
    }

    template <typename BeforeBlock>
    void run (const juce::AudioBuffer<float>& input, int blockSize, BeforeBlock&& beforeBlock,
              juce::AudioBuffer<float>* capture = nullptr)
    {
        const int sizes[] { blockSize };
        run (input, std::span<const int> (sizes), std::forward<BeforeBlock> (beforeBlock), capture);
    }

    void run (const juce::AudioBuffer<float>& input, int blockSize, juce::AudioBuffer<float>* capture = nullptr)
    {
        run (input, blockSize, [] (int, int) {}, capture);
    }

    // False where the build cannot count (sanitizers, non-glibc): allocations and locks read 0.
    static bool countsRealtimeViolations()
    {
        return ScopedAllocationCount::isAvailable() && ScopedLockCount::isAvailable();
    }

    OutputStats stats;
    long allocations = 0, locks = 0;

private:
    MoravelAudioProcessor& processor;
    juce::AudioBuffer<float> work;
    juce::MidiBuffer midi;
};
// The loudest output any control setting allows for an input peak: every trim and level at its
// top (input, tap level, reverb output, output), and 24 dB more for echoes and reverb tails
// piling up. A run past it has a stage running away.
inline float loudestOutputAllowed (MoravelAudioProcessor& p, float inputPeak)
{
    float topDb = 24.0f;
    for (const auto* id : { "input_gain", "tap1_level", "reverb_output_gain", "output_gain" })
        topDb += p.parameterTree.getParameterRange (id).end;
    return inputPeak * juce::Decibels::decibelsToGain (topDb);
}
} // namespace velvra::test
