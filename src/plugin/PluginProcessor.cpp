/*
 * Runs the plug-in's effect chain on the audio thread and publishes meter and visual values for
 * the editor. prepareToPlay binds every stage to the parameter tree, prepares it and sizes the
 * four work buffers the chain copies into; it also fetches the raw parameter values the block
 * reads. Each block in processBlock reads the tempo and then handles master bypass. Otherwise it
 * cleans the input, keeps a dry copy, applies input trim, writes the derived tap feedback values
 * and runs runModuleChain. It then applies output trim and the wet/dry blend, and calls
 * publishValues. Every parameter read checks for a null pointer and uses a fallback, so an unknown
 * id never stops processing.
 */
#include "plugin/PluginProcessor.h"

#include "dsp/TempoSync.h"
#include "plugin/FactoryPresets.h"
#include "plugin/PluginEditor.h"
#include "plugin/LevelMeters.h"

namespace
{
// Type name of the ValueTree that holds the parameter state.
const juce::Identifier kParametersType { "Parameters" };
} // namespace

// The main input and output are stereo. The sidechain bus starts disabled, and
// isBusesLayoutSupported lets the host enable it as mono or stereo.
MoravelAudioProcessor::MoravelAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameterTree (*this, nullptr, kParametersType, createParameterLayout())
{
    // The preset entries are written first, then both rotators are reset to their start values.
    seedJustADelayDefaults();
    resetRotators();
}

void MoravelAudioProcessor::seedJustADelayDefaults()
{
    // Applies factory preset entry 0 to the parameter tree, so a new instance starts from those
    // values.
    velvra::applyFactoryPresetEntries (parameterTree, 0);
}

MoravelAudioProcessor::~MoravelAudioProcessor() = default;

const juce::String MoravelAudioProcessor::getName() const { return "Velvra"; }

void MoravelAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // At least one sample, so the stages and buffers are never prepared with a zero size; for
    // example, a host that reports 0 gets 1.
    const int maxBlock = juce::jmax (1, samplesPerBlock);

    // Each stage is bound to the parameter tree before it is prepared for the new sample rate.
    preDelay.bind (parameterTree);
    preDelay.prepare (sampleRate);

    pitchDetune.bind (parameterTree);
    pitchDetune.prepare (sampleRate, maxBlock);

    multiTapDelay.bind (parameterTree);
    multiTapDelay.prepare (sampleRate);

    reverbEngine.bind (parameterTree);
    reverbEngine.prepare (sampleRate, maxBlock);

    // The two rotators read different parameter id sets. runMotion uses only rotator1; per-tap
    // delay rendering uses both.
    rotator1.bind (parameterTree, velvra::StereoRotator::kRotator1Ids);
    rotator2.bind (parameterTree, velvra::StereoRotator::kRotator2Ids);
    rotator1.prepare (sampleRate);
    rotator2.prepare (sampleRate);

    ducker.bind (parameterTree);
    ducker.prepare (sampleRate);

    // The detune stage's start delay stays internal: the plug-in reports no latency.
    setLatencySamples (0);
    // The raw parameter pointers are fetched again on every prepare.
    bindProcessorParameters();
    delayTone.prepare (sampleRate);

    // The chain copies two channels of each block into these buffers. They are sized to two
    // channels by maxBlock and cleared before the first block.
    for (auto* buffer : { &effectInputBuffer, &dryBuffer, &scratchBufferA, &scratchBufferB })
    {
        buffer->setSize (2, maxBlock, false, false, false);
        buffer->clear();
    }
}

void MoravelAudioProcessor::releaseResources()
{
    // Only the pre-delay and detune stages are released here.
    preDelay.release();
    pitchDetune.release();
}

void MoravelAudioProcessor::seedRandomSources (juce::int64 seed)
{
    // Each source gets its own seed: seed 10 gives rotator1 10, rotator2 11 and the reverb 12. The
    // rotators are then reset, so a seeded run starts from the same rotator positions.
    rotator1.setSeed (seed);
    rotator2.setSeed (seed + 1);
    reverbEngine.setSeed (seed + 2);
    resetRotators();
}

void MoravelAudioProcessor::resetRotators() noexcept
{
    // Called from the constructor, from seedRandomSources and from processBlock when a reset is
    // requested.
    rotator1.reset (0.25);
    rotator2.reset (0.75);
}

void MoravelAudioProcessor::bindProcessorParameters()
{
    // getRawParameterValue gives nullptr for an unknown id. Every pointer is read with relaxed
    // loads on the audio thread; tap1Feedback, tap2Feedback and detuneCents are also written by
    // processBlock.
    auto raw = [this] (const char* id) { return parameterTree.getRawParameterValue (id); };

    params.motionSymmetric = raw ("motion_symmetric");
    params.routingMode = raw ("routing_mode");
    params.delayActive = raw ("delay_bypass");
    params.reverbActive = raw ("reverb_bypass");
    params.motionActive = raw ("motion_bypass");
    params.masterBypass = raw ("master_bypass");
    params.wetDry = raw ("wet_dry");
    params.inputGain = raw ("input_gain");
    params.outputGain = raw ("output_gain");
    params.macroFeedback = raw ("macro_feedback");
    params.feedbackLocked = raw ("feedback_locked");
    params.tap2FeedbackIndependent = raw ("tap2_feedback_independent");
    params.macroSpace = raw ("macro_space");
    params.delayTone = raw ("delay_tone");
    params.delaySaturation = raw ("delay_saturation");
    params.rotatorDepth = raw ("rotator_depth");
    params.rotatorRate = raw ("rotator_rate");
    params.rotatorSync = raw ("rotator_sync");
    params.rotatorDivision = raw ("rotator_division");
    params.rotatorDivisionModifier = raw ("rotator_division_modifier");
    params.tap1Feedback = raw ("tap1_feedback");
    params.tap2Feedback = raw ("tap2_feedback");
    params.detuneCents = raw ("detune_cents");
    params.reverbOutputGain = raw ("reverb_output_gain");
    params.delayMode = raw ("delay_mode");
    params.delayMix = raw ("delay_mix");
}

namespace
{
float load (const std::atomic<float>* p, float fallback) noexcept
{
    // A missing parameter reads as its fallback.
    return p != nullptr ? p->load (std::memory_order_relaxed) : fallback;
}

bool isOn (const std::atomic<float>* p, bool fallback) noexcept
{
    // A switch counts as on only above 0.5: 1.0 is on, 0.5 is off.
    return p != nullptr ? p->load (std::memory_order_relaxed) > 0.5f : fallback;
}

// Trim gain for a dB value: -60 dB and below is silence.
float trimGain (float db) noexcept
{
    // Above -60 dB the gain is the plain conversion, for example -6 dB gives about 0.501 and 0 dB
    // gives 1.
    return db > -60.0f ? juce::Decibels::decibelsToGain (db, -1000.0f) : 0.0f;
}

void applyTrim (juce::AudioBuffer<float>& buffer, const std::atomic<float>* dbParam) noexcept
{
    // Without the parameter the buffer is left as it is.
    if (dbParam == nullptr)
        return;

    const float g = trimGain (dbParam->load (std::memory_order_relaxed));
    // A gain within 0.0001 of unity, such as 0 dB, skips the multiply.
    if (std::abs (g - 1.0f) > 0.0001f)
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            juce::FloatVectorOperations::multiply (buffer.getWritePointer (ch), g, buffer.getNumSamples());
}
} // namespace

double MoravelAudioProcessor::readBlockTempo() noexcept
{
    // The default tempo is used unless the host reports a positive bpm. hostBpm changes only on a
    // valid reading, so it keeps the last host tempo for the ducker.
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

void MoravelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    // Output channels that have no matching input channel are cleared before anything reads them.
    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    const double tempo = readBlockTempo();

    // exchange clears the flag as it reads it, so each request resets the rotators once.
    if (rotatorResetRequested.exchange (false, std::memory_order_acq_rel))
        resetRotators();

    // Both bus buffers are views on the same host buffer. The chain runs in place on output, which
    // starts as the input.
    auto output = getBusBuffer (buffer, false, 0);
    auto input = getBusBuffer (buffer, true, 0);

    // In bypass the listed values drop to zero, while visualSaturation and visualActive keep their
    // last values. The energy smoother restarts from zero when processing resumes.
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

    // Up to two channels of the untrimmed input are kept as dry signal, and any further dry
    // channels are cleared. The dry signal feeds the wet/dry blend, the ducker and the input
    // meter.
    const int numDry = juce::jmin (2, input.getNumChannels());
    for (int ch = 0; ch < numDry; ++ch)
        dryBuffer.copyFrom (ch, 0, input, ch, 0, numSamples);
    for (int ch = numDry; ch < dryBuffer.getNumChannels(); ++ch)
        dryBuffer.clear (ch, 0, numSamples);

    // Input trim comes after the dry copy, so it affects only the wet path.
    applyTrim (input, params.inputGain);

    if (params.macroFeedback != nullptr)
    {
        // The tap 1 feedback is the macro clamped to 0..0.95, so a macro of 1.2 gives 0.95. Tap 2
        // follows it unless feedbackLocked is at or below 0.5. In that case tap 2 takes the
        // independent value, clamped the same way with a fallback of 0.5.
        const float f1 = juce::jlimit (0.0f, 0.95f, params.macroFeedback->load (std::memory_order_relaxed));
        float f2 = f1;
        if (params.feedbackLocked != nullptr && params.feedbackLocked->load (std::memory_order_relaxed) <= 0.5f)
            f2 = juce::jlimit (0.0f, 0.95f, load (params.tap2FeedbackIndependent, 0.5f));

        // The results are stored straight into the raw values of the tap feedback parameters.
        if (params.tap1Feedback != nullptr)
            params.tap1Feedback->store (f1, std::memory_order_relaxed);
        if (params.tap2Feedback != nullptr)
            params.tap2Feedback->store (f2, std::memory_order_relaxed);
    }

    // The detune amount is forced to zero on every block.
    if (params.detuneCents != nullptr)
        params.detuneCents->store (0.0f, std::memory_order_relaxed);

    runModuleChain (output, tempo);

    // Output trim comes after the chain and before the blend, so the dry share is never scaled by
    // it.
    applyTrim (output, params.outputGain);

    if (params.wetDry != nullptr)
    {
        // For the first two channels the result is w × processed + (1 − w) × dry; for example, w =
        // 0.25 gives a quarter processed and three quarters dry. At w ≥ 1 the processed signal is
        // left unchanged.
        const float w = params.wetDry->load (std::memory_order_relaxed);
        if (w < 1.0f)
            for (int ch = 0; ch < juce::jmin (2, output.getNumChannels()); ++ch)
            {
                juce::FloatVectorOperations::multiply (output.getWritePointer (ch), w, numSamples);
                juce::FloatVectorOperations::addWithMultiply (output.getWritePointer (ch), dryBuffer.getReadPointer (ch),
                                                              1.0f - w, numSamples);
            }
    }

    // Values are published after the blend, so the output meter shows the final signal.
    publishValues (output, numSamples, tempo);
}

// The module switches and mixes of one block, read once at the start of the chain.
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

    // The delay tone is updated every block from its parameter and the current sample rate.
    if (params.delayTone != nullptr)
        delayTone.updateDelayTone (params.delayTone->load (std::memory_order_relaxed), getSampleRate());

    ChainSwitches sw {};
    // The macro is a percentage: 50 gives 0.5, and a missing parameter gives 1.0. Missing module
    // switches count as on.
    sw.space = juce::jlimit (0.0f, 1.0f, 0.01f * load (params.macroSpace, 100.0f));
    sw.delayOn = isOn (params.delayActive, true);
    sw.reverbOn = isOn (params.reverbActive, true);
    sw.motionOn = isOn (params.motionActive, true);
    sw.delayMix = load (params.delayMix, 0.8f);
    // Mode 0 is SINGLE. Motion runs per tap only when motion is on and the mode is not SINGLE.
    const bool single = params.delayMode != nullptr && static_cast<int> (params.delayMode->load (std::memory_order_relaxed)) == 0;
    sw.perTapMotion = sw.motionOn && ! single;

    // Pre-delay and detune run on every block, ahead of any routing.
    preDelay.setTempo (tempo);
    preDelay.process (working);

    if (pitchDetune.isPrepared() && numSamples > 0)
        pitchDetune.process (working, numSamples);

    // The routing value is truncated. Values 2 and 3 run the branches in parallel, 1 runs the
    // reverb before the delay, and any other value runs the delay before the reverb.
    const int routing = static_cast<int> (load (params.routingMode, 0.0f));

    if (routing == 2 || routing == 3)
    {
        // Parallel: the reverb hears the pre-delayed, detuned input, never the echoes, and
        // the two branches are summed.
        for (int ch = 0; ch < 2; ++ch)
            effectInputBuffer.copyFrom (ch, 0, working, ch, 0, numSamples);

        // With delay and motion both off, the delay branch is silent, so the output is only the
        // reverb, or silence when the reverb is off too.
        if (! sw.delayOn && ! sw.motionOn)
            working.clear();
        else if (! sw.delayOn)
            runMotion (working, tempo);
        else
            runDelayBlock (working, sw, tempo);

        if (sw.reverbOn)
        {
            // The copy has to come after runDelayBlock, which uses scratchBufferB itself.
            // runDelayBlock refills effectInputBuffer from the same samples, so it still holds the
            // branch input.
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

        // Serial order: delay, or motion alone when the delay is off, sits between the reverb
        // positions chosen by reverbFirst.
        if (reverbFirst && sw.reverbOn)
            runReverbStage (working, numSamples, sw);

        if (sw.delayOn)
            runDelayBlock (working, sw, tempo);
        else if (sw.motionOn)
            runMotion (working, tempo);

        if (! reverbFirst && sw.reverbOn)
            runReverbStage (working, numSamples, sw);
    }

    // The ducker gets the processed block, the dry block and the last host tempo that
    // readBlockTempo stored.
    ducker.process (working, dryBuffer, hostBpm.load (std::memory_order_relaxed));
}

void MoravelAudioProcessor::runDelayBlock (juce::AudioBuffer<float>& working, const ChainSwitches& sw, double tempo) noexcept
{
    const int numSamples = working.getNumSamples();

    // Keeps the delay stage's input for the dry share of delayMix.
    for (int ch = 0; ch < 2; ++ch)
        effectInputBuffer.copyFrom (ch, 0, working, ch, 0, numSamples);

    multiTapDelay.setTempo (tempo);
    // Per-tap rendering needs both rotators and both scratch buffers. Otherwise the delay runs
    // plainly, and motion is applied after the tone.
    if (sw.perTapMotion)
        multiTapDelay.renderTapsSeparately (working, scratchBufferA, scratchBufferB, isOn (params.motionSymmetric, true),
                                            rotator1, rotator2);
    else
        multiTapDelay.process (working);

    // The tone shapes the delay output in both cases.
    delayTone.applyDelayTone (working);

    if (sw.motionOn && ! sw.perTapMotion)
        runMotion (working, tempo);

    // The result is delayMix × delayed + (1 − delayMix) × input; 0.8 gives 80% delay and 20%
    // input. The scaling covers every channel, while the input is added back only to the first
    // two.
    for (int ch = 0; ch < working.getNumChannels(); ++ch)
        juce::FloatVectorOperations::multiply (working.getWritePointer (ch), sw.delayMix, numSamples);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::addWithMultiply (working.getWritePointer (ch), effectInputBuffer.getReadPointer (ch),
                                                      1.0f - sw.delayMix, numSamples);
}

void MoravelAudioProcessor::runMotion (juce::AudioBuffer<float>& working, double tempo) noexcept
{
    rotator1.setTempo (tempo);
    // Standalone motion uses only rotator1.
    rotator1.process (working);
}

void MoravelAudioProcessor::runReverbStage (juce::AudioBuffer<float>& x, int numSamples, const ChainSwitches& sw) noexcept
{
    // The engine keeps its own copy of the stage input, applies the reverb output level and
    // blends wet × space with input × (1 − space).
    juce::AudioBuffer<float> view (x.getArrayOfWritePointers(), 2, numSamples);
    // view points at x's first two channels in place, so the engine writes the result into x.
    reverbEngine.process (view, sw.space);
}

void MoravelAudioProcessor::publishValues (const juce::AudioBuffer<float>& output, int numSamples, double tempo) noexcept
{
    using namespace velvra::meters;

    // Both meters read only channel 0. The output reads as kSilentDb when there are no channels.
    const float inDb = blockLevelDb (dryBuffer.getReadPointer (0), numSamples);
    inputMeter.store (smoothMeter (inputMeter.load (std::memory_order_relaxed), meterTarget (inDb)), std::memory_order_relaxed);

    const float outDb = output.getNumChannels() > 0 ? blockLevelDb (output.getReadPointer (0), numSamples) : kSilentDb;
    outputMeter.store (smoothMeter (outputMeter.load (std::memory_order_relaxed), meterTarget (outDb)), std::memory_order_relaxed);
    // The same smoothed energy drives the visual glow and is reset in bypass.
    energySmoother = smoothEnergy (energySmoother, energyTarget (outDb));
    visualEnergy.store (energySmoother, std::memory_order_relaxed);

    // The fallback here is 50, while runModuleChain uses 100.
    const float space = load (params.macroSpace, 50.0f);
    visualMotionDepth.store (load (params.rotatorDepth, 0.3f), std::memory_order_relaxed);
    visualMotionOn.store (isOn (params.motionActive, true) ? 1.0f : 0.0f, std::memory_order_relaxed);
    // visualSpace is not clamped, while the reverb amount is clamped to 0..1 and drops to zero
    // when the reverb is off.
    visualSpace.store (0.01f * space, std::memory_order_relaxed);
    visualSaturation.store (load (params.delaySaturation, 0.3f), std::memory_order_relaxed);
    visualReverbAmount.store (isOn (params.reverbActive, true) ? juce::jlimit (0.0f, 1.0f, 0.01f * space) : 0.0f,
                              std::memory_order_relaxed);
    // Marks that at least one block has been processed outside bypass.
    visualActive.store (1.0f, std::memory_order_relaxed);

    // The published rate comes from the free rate, or from the division and modifier at the block
    // tempo when sync is on.
    visualMotionRate.store (velvra::tempo::publishedMotionRate (load (params.rotatorRate, 0.3f),
                                                                isOn (params.rotatorSync, false),
                                                                load (params.rotatorDivision, 4.0f),
                                                                load (params.rotatorDivisionModifier, 1.0f),
                                                                tempo),
                            std::memory_order_relaxed);
}

// The tail is reported as 30 seconds.
double MoravelAudioProcessor::getTailLengthSeconds() const { return 30.0; }
bool MoravelAudioProcessor::acceptsMidi() const { return false; }
bool MoravelAudioProcessor::producesMidi() const { return false; }
bool MoravelAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* MoravelAudioProcessor::createEditor()
{
    return new MoravelAudioProcessorEditor (*this);
}

bool MoravelAudioProcessor::hasEditor() const { return true; }
// A single program that cannot be renamed or switched.
int MoravelAudioProcessor::getNumPrograms() { return 1; }
int MoravelAudioProcessor::getCurrentProgram() { return 0; }
void MoravelAudioProcessor::setCurrentProgram (int) {}
const juce::String MoravelAudioProcessor::getProgramName (int) { return {}; }
void MoravelAudioProcessor::changeProgramName (int, const juce::String&) {}

bool MoravelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // The main output and main input must both be stereo, so a mono main input is rejected. A
    // sidechain may be disabled, mono or stereo.
    if (layouts.outputBuses.isEmpty() || layouts.getMainOutputChannelSet() != juce::AudioChannelSet::stereo())
        return false;

    if (layouts.inputBuses.isEmpty() || layouts.getMainInputChannelSet() != juce::AudioChannelSet::stereo())
        return false;

    if (layouts.inputBuses.size() > 1)
    {
        const auto& sidechain = layouts.inputBuses.getReference (1);
        if (! (sidechain.isDisabled() || sidechain == juce::AudioChannelSet::mono()
               || sidechain == juce::AudioChannelSet::stereo()))
            return false;
    }

    return true;
}

// Entry point the plug-in wrapper calls to create each instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MoravelAudioProcessor();
}
