#include "processor/PluginProcessor.h"

#include "presets/FactoryPresets.h"
#include "presets/PresetIdentity.h"
#include "editor/PluginEditor.h"

namespace
{
const juce::Identifier kParametersType { "Parameters" };
} // namespace

// Stereo in and out, and a stereo sidechain, off by default, that hosts may connect though
// nothing reads it. Not in the LV2: JUCE's LV2 client switches every bus on and copies each
// input channel from its port in every run, while it publishes the sidechain's ports as
// lv2:connectionOptional, so a host that leaves them unconnected (null) would crash the first
// block. The constructor asks the plug-in client which format it is loaded as: the base class
// that records the wrapper type per instance does not exist yet when the buses are declared.
juce::AudioProcessor::BusesProperties MoravelAudioProcessor::busesFor (WrapperType wrapper)
{
    const auto stereo = juce::AudioChannelSet::stereo();
    auto buses = BusesProperties().withInput ("Input", stereo, true);

    if (wrapper != wrapperType_LV2)
        buses = buses.withInput ("Sidechain", stereo, false);

    return buses.withOutput ("Output", stereo, true);
}

MoravelAudioProcessor::MoravelAudioProcessor()
    : juce::AudioProcessor (busesFor (juce::PluginHostType::getPluginLoadedAs())),
      parameterTree (*this, nullptr, kParametersType, createParameterLayout())
{
    parameterTree.state.addListener (&presetDirtyWatcher);
    seedJustADelayDefaults();
    resetRotators();
}

void MoravelAudioProcessor::seedJustADelayDefaults()
{
    velvra::applyFactoryPresetEntries (parameterTree, 0);
}

namespace
{
// Signals its own exit after a while: the message-manager lock below gives up waiting then.
class TeardownDeadline final : public juce::Thread
{
public:
    TeardownDeadline() : juce::Thread ("Velvra teardown deadline") {}

    void run() override
    {
        if (! threadShouldExit())
            wait (MoravelAudioProcessor::kTeardownWaitMs);
        signalThreadShouldExit();
    }
};
} // namespace

MoravelAudioProcessor::~MoravelAudioProcessor()
{
    // The parameter tree's timer calls back on the message thread, and a Timer stopped from
    // another thread does not wait for a callback already running. Hosts may delete an instance
    // on a thread of their own (JUCE's LV2 client deletes it on the host's thread while the
    // plug-in's message thread runs), which would free the tree under that callback. So the
    // message thread is held still until the tree is gone: the lock is released last.
    //
    // The wait is bounded: a host whose message thread is itself waiting for this thread would
    // never let the lock be taken. After kTeardownWaitMs the instance is freed without it.
    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating(); mm != nullptr && ! mm->isThisTheMessageThread())
    {
        TeardownDeadline deadline;
        deadline.startThread();
        teardownLock.emplace (&deadline);
        deadline.stopThread (-1); // wakes it if the lock came first

        if (! teardownLock->lockWasGained())
            teardownLock.reset();
    }

    parameterTree.state.removeListener (&presetDirtyWatcher);
}

const juce::String MoravelAudioProcessor::getName() const { return "Velvra"; }

void MoravelAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const int maxBlock = juce::jmax (1, samplesPerBlock);

    preDelay.bind (parameterTree);
    preDelay.prepare (sampleRate);

    pitchDetune.bind (parameterTree);
    pitchDetune.prepare (sampleRate, maxBlock);

    multiTapDelay.bind (parameterTree);
    multiTapDelay.prepare (sampleRate);

    reverbEngine.bind (parameterTree);
    reverbEngine.prepare (sampleRate, maxBlock);

    rotator1.bind (parameterTree, velvra::StereoRotator::kRotator1Ids);
    rotator2.bind (parameterTree, velvra::StereoRotator::kRotator2Ids);
    rotator1.prepare (sampleRate);
    rotator2.prepare (sampleRate);

    ducker.bind (parameterTree);
    ducker.prepare (sampleRate);

    // The detune stage's start delay stays internal: the plug-in reports no latency.
    setLatencySamples (0);
    bindProcessorParameters();
    delayTone.prepare (sampleRate);

    for (auto* buffer : { &effectInputBuffer, &dryBuffer, &scratchBufferA, &scratchBufferB })
    {
        buffer->setSize (2, maxBlock, false, false, false);
        buffer->clear();
    }
    preparedBlockSize = maxBlock;

    reportValuesToLv2Host();
}

// JUCE's LV2 client tells the host a parameter's value (a patch:Set message on its output port,
// sent with the next block) only when the parameter reports a change, and starts listening after
// the constructor has set the start-up preset: the host would show the defaults the bundle
// declares instead of the values the plug-in runs with. The client prepares the processor once,
// right after it starts listening, so every value is reported here. Other formats ask the
// plug-in for its values themselves. Host's thread, audio stopped.
void MoravelAudioProcessor::reportValuesToLv2Host()
{
    if (wrapperType != wrapperType_LV2)
        return;

    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

void MoravelAudioProcessor::releaseResources()
{
    preDelay.release();
    pitchDetune.release();
}

void MoravelAudioProcessor::seedRandomSources (juce::int64 seed)
{
    rotator1.setSeed (seed);
    rotator2.setSeed (seed + 1);
    reverbEngine.setSeed (seed + 2);
    resetRotators();
}

void MoravelAudioProcessor::resetRotators() noexcept
{
    rotator1.reset (0.25);
    rotator2.reset (0.75);
}

void MoravelAudioProcessor::bindProcessorParameters()
{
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
double MoravelAudioProcessor::getTailLengthSeconds() const { return 30.0; }
bool MoravelAudioProcessor::acceptsMidi() const { return false; }
bool MoravelAudioProcessor::producesMidi() const { return false; }
bool MoravelAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* MoravelAudioProcessor::createEditor()
{
    return new MoravelAudioProcessorEditor (*this);
}

bool MoravelAudioProcessor::hasEditor() const { return true; }

// Programs. JUCE's LV2 client publishes one LV2 preset per program, labelled with its name, and
// loads one by calling setCurrentProgram: the LV2 offers the factory bank there, so a host's
// preset menu lists the factory presets by name and each loads as the editor's menu loads it.
// Every other format keeps one unnamed program that does nothing (the presets live in the
// editor), as hosts of those formats have always seen it.
bool MoravelAudioProcessor::offersFactoryPresetsAsPrograms() const noexcept
{
    return wrapperType == wrapperType_LV2;
}

int MoravelAudioProcessor::getNumPrograms()
{
    return offersFactoryPresetsAsPrograms() ? velvra::kNumFactoryPresets : 1;
}

int MoravelAudioProcessor::getCurrentProgram()
{
    if (! offersFactoryPresetsAsPrograms())
        return 0;
    const auto identity = velvra::storedPresetIdentity (*this);
    return identity.isFactory ? identity.factoryIndex : 0;
}

// A preset the host loads is a state restore to it: the same identity hand-over, editor refresh
// and motion restart as setStateInformation. Whichever thread the host restores state on.
void MoravelAudioProcessor::setCurrentProgram (int index)
{
    if (! offersFactoryPresetsAsPrograms() || ! velvra::isFactoryPresetIndex (index))
        return;

    velvra::publishPresetIdentity (*this, { true, index, {} });
    hasPresetIdentity = true;
    const auto restore = beginRestore();
    velvra::applyFactoryPresetEntries (parameterTree, index);
    postRefreshAfterRestore (restore);
}

const juce::String MoravelAudioProcessor::getProgramName (int index)
{
    return offersFactoryPresetsAsPrograms() && velvra::isFactoryPresetIndex (index) ? velvra::kFactoryPresetNames[index] : "";
}

void MoravelAudioProcessor::changeProgramName (int, const juce::String&) {}

bool MoravelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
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

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MoravelAudioProcessor();
}
