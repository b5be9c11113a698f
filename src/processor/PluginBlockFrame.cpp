// The per-block frame of processBlock (audio thread): tempo, master bypass, dry copy,
// trims, the macro-driven parameters, the module chain, the master mix and the values
// published for the editor. No allocation, no lock.
#include "dsp/common/TempoSync.h"
#include "processor/LevelMeters.h"
#include "processor/PluginProcessor.h"
#include "processor/RawParameter.h"

using velvra::isOn;

namespace
{
// Trim gain for a dB value: -60 dB and below is silence.
float trimGain (float db) noexcept
{
    return db > -60.0f ? juce::Decibels::decibelsToGain (db, -1000.0f) : 0.0f;
}

void applyTrim (juce::AudioBuffer<float>& buffer, const std::atomic<float>* dbParam) noexcept
{
    if (dbParam == nullptr)
        return;

    const float g = trimGain (dbParam->load (std::memory_order_relaxed));
    if (std::abs (g - 1.0f) > 0.0001f)
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            juce::FloatVectorOperations::multiply (buffer.getWritePointer (ch), g, buffer.getNumSamples());
}
} // namespace

double MoravelAudioProcessor::readBlockTempo() noexcept
{
    double tempo = velvra::tempo::kDefaultTempo;

    if (auto* hostPlayHead = getPlayHead())
        if (const auto position = hostPlayHead->getPosition())
            if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm > 0.0)
            {
                tempo = *bpm;
                hostBpm.store (static_cast<float> (*bpm), std::memory_order_relaxed);
            }

    return tempo;
}

// The host may send more samples than it prepared for (the framework allows it, and the
// Standalone's device player, the renderer and programs driving the processor directly do not
// cap the block): such a block runs as consecutive slices of the prepared length through the
// whole frame, so its output equals that of the same audio sent in prepared-size blocks. The
// published values are updated once per slice. Before the first prepareToPlay nothing is
// allocated to run on: the block comes out silent. (releaseResources keeps every allocation,
// so processing after it runs normally.)
void MoravelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    if (preparedBlockSize <= 0)
    {
        buffer.clear();
        return;
    }

    int start = 0;
    do // an empty block runs the frame once, as any block does
    {
        const int length = juce::jmin (preparedBlockSize, numSamples - start);
        juce::AudioBuffer<float> slice (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        processFrame (slice);
        start += length;
    } while (start < numSamples);
}

void MoravelAudioProcessor::processFrame (juce::AudioBuffer<float>& buffer) noexcept
{
    const int numSamples = buffer.getNumSamples();
    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    const double tempo = readBlockTempo();

    if (rotatorResetRequested.exchange (false, std::memory_order_acq_rel))
        resetRotators();

    auto output = getBusBuffer (buffer, false, 0);
    auto input = getBusBuffer (buffer, true, 0);

    if (isOn (params.masterBypass, false))
    {
        // The main input and output share the host buffer's first channels, so the
        // bypassed block is already the untouched input.
        for (auto* value : { &inputMeter, &outputMeter, &visualEnergy, &visualMotionDepth, &visualMotionOn,
                             &visualSpace, &visualMotionRate, &visualReverbAmount })
            value->store (0.0f, std::memory_order_relaxed);
        energySmoother = 0.0f;
        return;
    }

    // A NaN or infinite input sample would live for ever in the feedback loops (delay lines,
    // reverb tanks); the stages only ever see it as silence.
    for (int ch = 0; ch < input.getNumChannels(); ++ch)
        for (auto& x : juce::Span (input.getWritePointer (ch), static_cast<size_t> (numSamples)))
            if (! std::isfinite (x))
                x = 0.0f;

    const int numDry = juce::jmin (2, input.getNumChannels());
    for (int ch = 0; ch < numDry; ++ch)
        dryBuffer.copyFrom (ch, 0, input, ch, 0, numSamples);
    for (int ch = numDry; ch < dryBuffer.getNumChannels(); ++ch)
        dryBuffer.clear (ch, 0, numSamples);

    applyTrim (input, params.inputGain);

    if (params.macroFeedback != nullptr)
    {
        const float f1 = juce::jlimit (0.0f, 0.95f, params.macroFeedback->load (std::memory_order_relaxed));
        float f2 = f1;
        if (params.feedbackLocked != nullptr && params.feedbackLocked->load (std::memory_order_relaxed) <= 0.5f)
            f2 = juce::jlimit (0.0f, 0.95f, velvra::loadRaw (params.tap2FeedbackIndependent, 0.5f));

        if (params.tap1Feedback != nullptr)
            params.tap1Feedback->store (f1, std::memory_order_relaxed);
        if (params.tap2Feedback != nullptr)
            params.tap2Feedback->store (f2, std::memory_order_relaxed);
    }

    if (params.detuneCents != nullptr)
        params.detuneCents->store (0.0f, std::memory_order_relaxed);

    runModuleChain (output, tempo);

    applyTrim (output, params.outputGain);

    if (params.wetDry != nullptr)
    {
        const float w = params.wetDry->load (std::memory_order_relaxed);
        if (w < 1.0f)
            for (int ch = 0; ch < juce::jmin (2, output.getNumChannels()); ++ch)
            {
                juce::FloatVectorOperations::multiply (output.getWritePointer (ch), w, numSamples);
                juce::FloatVectorOperations::addWithMultiply (output.getWritePointer (ch), dryBuffer.getReadPointer (ch),
                                                              1.0f - w, numSamples);
            }
    }

    publishValues (output, numSamples, tempo);
}

// The module switches and mixes of one block, read once at the start of the chain.
void MoravelAudioProcessor::publishValues (const juce::AudioBuffer<float>& output, int numSamples, double tempo) noexcept
{
    using namespace velvra::meters;

    const float inDb = blockLevelDb (dryBuffer.getReadPointer (0), numSamples);
    inputMeter.store (smoothMeter (inputMeter.load (std::memory_order_relaxed), meterTarget (inDb)), std::memory_order_relaxed);

    const float outDb = output.getNumChannels() > 0 ? blockLevelDb (output.getReadPointer (0), numSamples) : kSilentDb;
    outputMeter.store (smoothMeter (outputMeter.load (std::memory_order_relaxed), meterTarget (outDb)), std::memory_order_relaxed);
    energySmoother = smoothEnergy (energySmoother, energyTarget (outDb));
    visualEnergy.store (energySmoother, std::memory_order_relaxed);

    const float space = velvra::loadRaw (params.macroSpace, 50.0f);
    visualMotionDepth.store (velvra::loadRaw (params.rotatorDepth, 0.3f), std::memory_order_relaxed);
    visualMotionOn.store (isOn (params.motionActive, true) ? 1.0f : 0.0f, std::memory_order_relaxed);
    visualSpace.store (0.01f * space, std::memory_order_relaxed);
    visualSaturation.store (velvra::loadRaw (params.delaySaturation, 0.3f), std::memory_order_relaxed);
    visualReverbAmount.store (isOn (params.reverbActive, true) ? juce::jlimit (0.0f, 1.0f, 0.01f * space) : 0.0f,
                              std::memory_order_relaxed);
    visualActive.store (1.0f, std::memory_order_relaxed);

    visualMotionRate.store (velvra::tempo::publishedMotionRate (velvra::loadRaw (params.rotatorRate, 0.3f),
                                                                isOn (params.rotatorSync, false),
                                                                velvra::loadRaw (params.rotatorDivision, 4.0f),
                                                                velvra::loadRaw (params.rotatorDivisionModifier, 1.0f),
                                                                tempo),
                            std::memory_order_relaxed);
}
