/*
 * Ducks a wet buffer by a gain taken from a peak envelope of a dry key buffer. Per sample, the
 * larger dry magnitude feeds a one-pole follower. The follower rises at the attack rate, holds for
 * holdSamples after each rise, then falls at the release rate. gainFor turns the envelope into a
 * gain applied to up to two wet channels. prepare must run before process.
 */
#include "dsp/dynamics/Ducker.h"

#include "dsp/common/TempoSync.h"

#include <algorithm>
#include <cmath>

namespace velvra
{
void Ducker::bind (const juce::AudioProcessorValueTreeState& parameters)
{
    amountParam = parameters.getRawParameterValue ("ducker_amount");
}

void Ducker::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    const auto sr = static_cast<float> (sampleRate);
    // One-pole coefficient for a 5 ms time constant: at 48 kHz, exp(−1/240) ≈ 0.9958.
    attack = std::exp (-1.0f / (0.005f * sr));
    release = std::exp (-1.0f / (0.08f * sr));
    holdSamples = static_cast<int> (0.125 * sampleRate);
    reset();
}

void Ducker::reset() noexcept
{
    envelope = 0.0f;
    holdCounter = 0;
}

// Gain for the present envelope: the dry level's height above −40 dBFS, scaled by the
// amount, as a cut of at most 40 dB.
float Ducker::gainFor (float amount) const noexcept
{
    // Below about −80 dBFS the log is skipped and the gain stays at unity.
    if (envelope <= 0.0001f)
        return 1.0f;

    const float levelDb = 20.0f * std::log10 (envelope);
    if (levelDb <= -40.0f)
        return 1.0f;

    // Example: envelope 0.1 is −20 dB, 20 dB above the floor; amount 0.5 gives −10 dB, a gain of
    // about 0.316.
    const float gainDb = std::max (-(levelDb + 40.0f) * amount, -40.0f);
    return std::pow (10.0f, gainDb / 20.0f);
}

void Ducker::process (juce::AudioBuffer<float>& wet, const juce::AudioBuffer<float>& dry, float hostBpm) noexcept
{
    // The hold length is refreshed every block from the host tempo, replacing prepare's 125 ms,
    // even when process then returns early.
    holdSamples = tempo::duckerHoldSamples (hostBpm, sampleRate);

    const float amount = amountParam != nullptr ? std::clamp (amountParam->load (std::memory_order_relaxed), 0.0f, 1.0f) : 0.0f;
    if (amount <= 0.001f || dry.getNumChannels() == 0)
        return;

    const int numSamples = wet.getNumSamples();
    jassert (dry.getNumSamples() >= numSamples);

    const float* dryL = dry.getReadPointer (0);
    const float* dryR = dry.getReadPointer (dry.getNumChannels() > 1 ? 1 : 0);
    const int numWet = std::min (wet.getNumChannels(), 2);
    float* const wetChannels[2] { numWet > 0 ? wet.getWritePointer (0) : nullptr,
                                  numWet > 1 ? wet.getWritePointer (1) : nullptr };

    for (int i = 0; i < numSamples; ++i)
    {
        const float level = std::max (std::abs (dryL[i]), std::abs (dryR[i]));

        if (level >= envelope)
        {
            envelope = envelope * attack + level * (1.0f - attack);
            // Any sample at or above the envelope re-arms the hold, so the release starts only
            // after holdSamples quieter samples in a row.
            holdCounter = holdSamples;
        }
        else if (holdCounter > 0)
        {
            --holdCounter;
        }
        else
        {
            envelope = envelope * release + level * (1.0f - release);
        }

        const float gain = gainFor (amount);
        for (int ch = 0; ch < numWet; ++ch)
            wetChannels[ch][i] *= gain;
    }
}
} // namespace velvra
