// The module chain inside the block frame (audio thread): tone update, pre-delay, detune,
// then delay, motion and reverb in the order of the routing mode, then the ducker. The work
// buffers are sized in prepareToPlay; nothing here allocates or locks.
#include "processor/PluginProcessor.h"
#include "processor/RawParameter.h"

using velvra::isOn;

struct MoravelAudioProcessor::ChainSwitches
{
    float space;      // reverb stage wet share, 0..1
    float delayMix;   // delay stage wet share
    bool delayOn, reverbOn, motionOn;
    bool perTapMotion; // motion runs inside the delay, per tap (not in SINGLE mode)
};

void MoravelAudioProcessor::runModuleChain (juce::AudioBuffer<float>& working, double tempo) noexcept
{
    const int numSamples = working.getNumSamples();

    if (params.delayTone != nullptr)
        delayTone.updateDelayTone (params.delayTone->load (std::memory_order_relaxed), getSampleRate());

    ChainSwitches sw {};
    sw.space = juce::jlimit (0.0f, 1.0f, 0.01f * velvra::loadRaw (params.macroSpace, 100.0f));
    sw.delayOn = isOn (params.delayActive, true);
    sw.reverbOn = isOn (params.reverbActive, true);
    sw.motionOn = isOn (params.motionActive, true);
    sw.delayMix = velvra::loadRaw (params.delayMix, 0.8f);
    const bool single = params.delayMode != nullptr && static_cast<int> (params.delayMode->load (std::memory_order_relaxed)) == 0;
    sw.perTapMotion = sw.motionOn && ! single;

    preDelay.setTempo (tempo);
    preDelay.process (working);

    if (pitchDetune.isPrepared() && numSamples > 0)
        pitchDetune.process (working, numSamples);

    const int routing = static_cast<int> (velvra::loadRaw (params.routingMode, 0.0f));

    if (routing == 2 || routing == 3)
    {
        // Parallel: the reverb hears the pre-delayed, detuned input, never the echoes, and
        // the two branches are summed.
        for (int ch = 0; ch < 2; ++ch)
            effectInputBuffer.copyFrom (ch, 0, working, ch, 0, numSamples);

        if (! sw.delayOn && ! sw.motionOn)
            working.clear();
        else if (! sw.delayOn)
            runMotion (working, tempo);
        else
            runDelayBlock (working, sw, tempo);

        if (sw.reverbOn)
        {
            for (int ch = 0; ch < 2; ++ch)
                scratchBufferB.copyFrom (ch, 0, effectInputBuffer, ch, 0, numSamples);
            runReverbStage (scratchBufferB, numSamples, sw);
            for (int ch = 0; ch < 2; ++ch)
                working.addFrom (ch, 0, scratchBufferB, ch, 0, numSamples);
        }
    }
    else
    {
        const bool reverbFirst = routing == 1; // "Vrb->Throw"

        if (reverbFirst && sw.reverbOn)
            runReverbStage (working, numSamples, sw);

        if (sw.delayOn)
            runDelayBlock (working, sw, tempo);
        else if (sw.motionOn)
            runMotion (working, tempo);

        if (! reverbFirst && sw.reverbOn)
            runReverbStage (working, numSamples, sw);
    }

    ducker.process (working, dryBuffer, hostBpm.load (std::memory_order_relaxed));
}

void MoravelAudioProcessor::runDelayBlock (juce::AudioBuffer<float>& working, const ChainSwitches& sw, double tempo) noexcept
{
    const int numSamples = working.getNumSamples();

    for (int ch = 0; ch < 2; ++ch)
        effectInputBuffer.copyFrom (ch, 0, working, ch, 0, numSamples);

    multiTapDelay.setTempo (tempo);
    if (sw.perTapMotion)
        multiTapDelay.renderTapsSeparately (working, scratchBufferA, scratchBufferB, isOn (params.motionSymmetric, true),
                                            rotator1, rotator2);
    else
        multiTapDelay.process (working);

    delayTone.applyDelayTone (working);

    if (sw.motionOn && ! sw.perTapMotion)
        runMotion (working, tempo);

    for (int ch = 0; ch < working.getNumChannels(); ++ch)
        juce::FloatVectorOperations::multiply (working.getWritePointer (ch), sw.delayMix, numSamples);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::addWithMultiply (working.getWritePointer (ch), effectInputBuffer.getReadPointer (ch),
                                                      1.0f - sw.delayMix, numSamples);
}

void MoravelAudioProcessor::runMotion (juce::AudioBuffer<float>& working, double tempo) noexcept
{
    rotator1.setTempo (tempo);
    rotator1.process (working);
}

void MoravelAudioProcessor::runReverbStage (juce::AudioBuffer<float>& x, int numSamples, const ChainSwitches& sw) noexcept
{
    // The engine keeps its own copy of the stage input, applies the reverb output level and
    // blends wet × space with input × (1 − space).
    juce::AudioBuffer<float> view (x.getArrayOfWritePointers(), 2, numSamples);
    reverbEngine.process (view, sw.space);
}
