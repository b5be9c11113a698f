/*
 * Builds stereo test signals at kSampleRate and pushes them through a hosted instance the way a
 * DAW's render does, so each check works on whole buffers rather than on single blocks. `render`
 * cuts the input into blocks whose sizes cycle through a fixed list, copies the two main channels
 * into a reused work buffer that is silent elsewhere, and collects the first two output channels.
 * `settle` combines rendering with turns of the message loop, so parameter changes reach the
 * plug-in and whatever it reports back reaches the host.
 */
#include "HostProcessing.h"

namespace hostcheck
{
namespace
{
// Block sizes a host may hand over, cycled: full, single-sample, odd and prime lengths.
constexpr int kBlockSizes[] { 512, 1, 480, 64, 333, 7, 512, 256, 129, 31 };

// For example 0.1 s gives 4800 samples at 48 kHz.
int samplesFor (double seconds)
{
    return juce::roundToInt (seconds * kSampleRate);
}
} // namespace

bool useStereoMainBuses (juce::AudioPluginInstance& instance)
{
    auto layout = instance.getBusesLayout();
    // Without a main input and output bus there is nothing to make stereo, so the layout is left
    // untouched.
    if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
        return false;

    // Every other bus keeps the host's default. For LV2 that leaves the ports marked
    // lv2:connectionOptional unconnected (JUCE's host hands them a null buffer), as real
    // hosts may: the plug-in must then neither read nor write them.
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();

    // The channel counts are read back because the layout call's result alone does not show what
    // the main buses ended up with.
    return instance.setBusesLayout (layout) && instance.getMainBusNumInputChannels() == 2
           && instance.getMainBusNumOutputChannels() == 2;
}

juce::AudioBuffer<float> makeNoise (double seconds, float amplitude, juce::int64 seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> noise (2, samplesFor (seconds));

    // nextFloat is in [0, 1), so 2x - 1 maps it to [-1, 1) before scaling by the amplitude.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));

    return noise;
}

juce::AudioBuffer<float> makeSine (double seconds, float amplitude, double leftHz, double rightHz)
{
    juce::AudioBuffer<float> sine (2, samplesFor (seconds));

    for (int ch = 0; ch < 2; ++ch)
    {
        // The phase advance per sample in radians: 440 Hz at 48 kHz gives about 0.0576.
        const double step = juce::MathConstants<double>::twoPi * (ch == 0 ? leftHz : rightHz) / kSampleRate;
        for (int i = 0; i < sine.getNumSamples(); ++i)
            sine.setSample (ch, i, amplitude * static_cast<float> (std::sin (step * i)));
    }

    return sine;
}

juce::AudioBuffer<float> concatenate (const juce::AudioBuffer<float>& first, const juce::AudioBuffer<float>& second)
{
    juce::AudioBuffer<float> both (2, first.getNumSamples() + second.getNumSamples());

    for (int ch = 0; ch < 2; ++ch)
    {
        // Both inputs are taken as at least stereo and only their first two channels are copied.
        both.copyFrom (ch, 0, first, ch, 0, first.getNumSamples());
        both.copyFrom (ch, first.getNumSamples(), second, ch, 0, second.getNumSamples());
    }

    return both;
}

juce::AudioBuffer<float> render (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& input,
                                 std::span<const int> blockSizes, const std::function<void (int)>& beforeBlock)
{
    // At least two channels, so the stereo copies below stay in range even when the plug-in
    // reports fewer.
    const int numChannels = juce::jmax (2, instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
    // Allocated once at the largest block size; each block below only views its first `size`
    // samples.
    juce::AudioBuffer<float> work (numChannels, kMaxBlockSize);
    juce::AudioBuffer<float> output (2, input.getNumSamples());
    juce::MidiBuffer midi;

    for (int start = 0, blockIndex = 0; start < input.getNumSamples(); ++blockIndex)
    {
        // The last block is cut to what is left: 600 samples go as 512, 1, then 87 instead of 480.
        const int size = juce::jmin (blockSizes[size_t (blockIndex) % blockSizes.size()], input.getNumSamples() - start);
        // Clearing every block keeps sidechain channels silent and leaves nothing from the
        // previous block's output.
        work.clear();
        for (int ch = 0; ch < 2; ++ch)
            work.copyFrom (ch, 0, input, ch, start, size);

        if (beforeBlock)
            beforeBlock (start);

        // Wraps the work buffer's channel pointers without copying, with the plug-in's full
        // channel count.
        juce::AudioBuffer<float> block (work.getArrayOfWritePointers(), numChannels, size);
        instance.processBlock (block, midi);
        // Emptied after each block so no events the plug-in left in it are fed back with the next
        // one.
        midi.clear();

        for (int ch = 0; ch < 2; ++ch)
            output.copyFrom (ch, start, block, ch, 0, size);

        start += size;
    }

    return output;
}

juce::AudioBuffer<float> render (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& input)
{
    return render (instance, input, kBlockSizes, {});
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

void settle (juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> silence (2, samplesFor (0.1));
    silence.clear();

    // Each turn renders 4800 samples, then runs the message loop for 50 ms. Two turns let a change
    // travel to the plug-in and its report travel back.
    for (int turn = 0; turn < 2; ++turn)
    {
        render (instance, silence);
        pumpMessages (50);
    }
}
} // namespace hostcheck
