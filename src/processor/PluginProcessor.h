// MoravelAudioProcessor: the Velvra plug-in instance a host creates. Owns the parameter
// tree, every processing stage, the work buffers, the values published to the editor and
// the state extras saved with the host project.
//
// Threads: construction, prepareToPlay, releaseResources and destruction run on the host's
// message (or loading) thread, never concurrently with processBlock. processBlock runs on
// the audio thread: no allocation, no lock, parameters read through raw-value pointers bound
// in prepareToPlay. The editor reads the published atomics and the state extras.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/delay/DelayTone.h"
#include "dsp/dynamics/Ducker.h"
#include "dsp/delay/MultiTapDelay.h"
#include "dsp/reverb/ReverbEngine.h"
#include "dsp/delay/PreDelay.h"
#include "dsp/pitch/StereoPitchDetune.h"
#include "dsp/motion/StereoRotator.h"
#include "presets/PresetDirtyWatcher.h"

#include <atomic>
#include <optional>

class MoravelAudioProcessor : public juce::AudioProcessor
{
public:
    MoravelAudioProcessor();
    ~MoravelAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    static constexpr int kTeardownWaitMs = 3000; // the destructor's longest wait for the message thread

private:
    // Taken by the destructor off the message thread; declared first so it is released last,
    // after the parameter tree is gone (see the destructor).
    std::optional<juce::MessageManagerLock> teardownLock;

public:
    juce::AudioProcessorValueTreeState parameterTree;
    velvra::PresetDirtyWatcher presetDirtyWatcher; // on the tree's listener list for the instance's life

    velvra::PreDelay preDelay;
    velvra::StereoPitchDetune pitchDetune; // also the single-mode right-channel delay
    velvra::MultiTapDelay multiTapDelay;
    velvra::ReverbEngine reverbEngine; // plate and diffusion-network styles
    velvra::StereoRotator rotator1, rotator2; // the delay bus (or tap 1), and tap 2

    // Two-channel work buffers, sized to the prepared block length in prepareToPlay. A longer host
    // block is processed as consecutive slices of at most that length.
    juce::AudioBuffer<float> effectInputBuffer, dryBuffer, scratchBufferA, scratchBufferB;

    // Published once per block by the audio thread for the editor (message thread).
    std::atomic<float> inputMeter { 0.0f }, outputMeter { 0.0f }, visualEnergy { 0.0f },
        visualMotionDepth { 0.0f }, visualMotionOn { 0.0f }, visualSpace { 0.0f },
        visualSaturation { 0.0f }, visualMotionRate { 0.0f }, visualReverbAmount { 0.0f },
        visualActive { 0.0f };
    std::atomic<float> hostBpm { 0.0f }; // last positive host tempo, 0 until one is reported

    // State extras, saved with the host project beside the parameters.
    //
    // The current preset as the saved state names it. It is exchanged whole under a lock, so a
    // save on any thread during a preset change stores the old identity or the new one, never a
    // mix of both. Any thread but the audio thread.
    struct SavedPresetIdentity
    {
        bool isFactory = true;
        int factoryIndex = 0;  // as stored: -1 after a user preset
        juce::String userPath; // empty for a factory preset
    };
    SavedPresetIdentity getSavedPresetIdentity() const;
    void setSavedPresetIdentity (const SavedPresetIdentity&);

    std::atomic<bool> storedAdvancedOpen { false };
    std::atomic<int> storedWindowWidth { 900 }, storedWindowHeight { 560 };
    std::atomic<bool> hasPresetIdentity { false };
    std::atomic<bool> restoringState { false };

    // Raw-value pointers the processor reads itself, bound in prepareToPlay; null before.
    struct ProcessorParams
    {
        std::atomic<float>* motionSymmetric = nullptr;
        std::atomic<float>* routingMode = nullptr;
        std::atomic<float>* delayActive = nullptr;
        std::atomic<float>* reverbActive = nullptr;
        std::atomic<float>* motionActive = nullptr;
        std::atomic<float>* masterBypass = nullptr;
        std::atomic<float>* wetDry = nullptr;
        std::atomic<float>* inputGain = nullptr;
        std::atomic<float>* outputGain = nullptr;
        std::atomic<float>* macroFeedback = nullptr;
        std::atomic<float>* feedbackLocked = nullptr;
        std::atomic<float>* tap2FeedbackIndependent = nullptr;
        std::atomic<float>* macroSpace = nullptr;
        std::atomic<float>* delayTone = nullptr;
        std::atomic<float>* delaySaturation = nullptr;
        std::atomic<float>* rotatorDepth = nullptr;
        std::atomic<float>* rotatorRate = nullptr;
        std::atomic<float>* rotatorSync = nullptr;
        std::atomic<float>* rotatorDivision = nullptr;
        std::atomic<float>* rotatorDivisionModifier = nullptr;
        std::atomic<float>* tap1Feedback = nullptr;
        std::atomic<float>* tap2Feedback = nullptr;
        std::atomic<float>* detuneCents = nullptr;
        std::atomic<float>* reverbOutputGain = nullptr;
        std::atomic<float>* delayMode = nullptr;
        std::atomic<float>* delayMix = nullptr;
    };
    const ProcessorParams& processorParams() const noexcept { return params; }

    velvra::Ducker ducker;
    velvra::DelayTone delayTone;

    // Makes every random source of the plug-in reproducible (tests, the renderer's --seed).
    // Message thread, audio stopped.
    void seedRandomSources (juce::int64 seed);

    // Restarts both rotators at their start phases (a quarter and three quarters into their
    // cycles). Any thread: the audio thread performs it at the start of its next block.
    void requestRotatorReset() noexcept { rotatorResetRequested.store (true, std::memory_order_release); }

private:
    static BusesProperties busesFor (WrapperType); // the buses offered to a host of this format
    void seedJustADelayDefaults(); // the start-up settings: factory preset 0
    void bindProcessorParameters();
    void reportValuesToLv2Host();
    bool offersFactoryPresetsAsPrograms() const noexcept;
    double readBlockTempo() noexcept;
    // A restore (setStateInformation or a host's preset) raises restoringState and numbers itself;
    // its refresh, on the message thread, lowers the guard 2 s later unless a newer
    // restore has begun since. Any thread.
    std::uint32_t beginRestore() noexcept;
    void postRefreshAfterRestore (std::uint32_t restore); // any thread: refreshAfterRestore on the message thread, if there is one
    void refreshAfterRestore (std::uint32_t restore); // message thread
    void publishValues (const juce::AudioBuffer<float>& output, int numSamples, double tempo) noexcept;
    void processFrame (juce::AudioBuffer<float>& buffer) noexcept; // at most preparedBlockSize samples

    void resetRotators() noexcept;
    struct ChainSwitches;
    void runModuleChain (juce::AudioBuffer<float>& working, double tempo) noexcept;
    void runDelayBlock (juce::AudioBuffer<float>& working, const ChainSwitches&, double tempo) noexcept;
    void runMotion (juce::AudioBuffer<float>& working, double tempo) noexcept;
    void runReverbStage (juce::AudioBuffer<float>& x, int numSamples, const ChainSwitches&) noexcept;

    mutable juce::CriticalSection presetIdentityLock; // guards savedPresetIdentity
    SavedPresetIdentity savedPresetIdentity;

    ProcessorParams params;
    int preparedBlockSize = 0;   // the work buffers' length; 0 until the first prepareToPlay
    float energySmoother = 0.0f; // audio thread only
    std::atomic<bool> rotatorResetRequested { false };
    std::atomic<std::uint32_t> latestRestore { 0 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (MoravelAudioProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoravelAudioProcessor)
};
