// Test support: a prepared processor driven like a host (stereo buses, a play head with an
// optional tempo), with helpers to set parameters and make signals.
#pragma once

#include "processor/PluginProcessor.h"

#include <cmath>
#include <optional>

namespace velvra::test
{
struct FixedPlayHead : juce::AudioPlayHead
{
    std::optional<double> bpm;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        if (bpm)
            info.setBpm (*bpm);
        return info;
    }
};

struct ProcessorHarness
{
    explicit ProcessorHarness (double rate = 48000.0, int block = 512) : sampleRate (rate), blockSize (block)
    {
        processor.setPlayConfigDetails (2, 2, rate, block);
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (rate, block);
    }

    // Plain value in the parameter's own units, written as a host automation would.
    void set (const char* id, float plainValue)
    {
        auto* p = processor.parameterTree.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    float get (const char* id) const { return processor.parameterTree.getRawParameterValue (id)->load(); }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    // Fills a stereo block with a sine of the given RMS level in dBFS.
    juce::AudioBuffer<float> sine (float rmsDb, double hz = 440.0, int numSamples = -1)
    {
        juce::AudioBuffer<float> b (2, numSamples < 0 ? blockSize : numSamples);
        const float amp = std::sqrt (2.0f) * juce::Decibels::decibelsToGain (rmsDb);
        for (int i = 0; i < b.getNumSamples(); ++i, ++phase)
        {
            const auto v = amp * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * hz * double (phase) / sampleRate));
            b.setSample (0, i, v);
            b.setSample (1, i, -v);
        }
        return b;
    }

    double sampleRate;
    int blockSize;
    long phase = 0;
    FixedPlayHead playHead;
    MoravelAudioProcessor processor;
};
} // namespace velvra::test
