/*
 * Drives the reverb module per block. process splits the buffer into slices of at most the
 * prepared block size. Each slice copies its dry input, reads the controls, starts a style
 * crossfade if one is due, and reconfigures the plate and CloudSeed reverbs only when their
 * controls changed. It then renders and applies the gate, output filters, trim and space blend.
 * Until prepare runs, process only trims and blends the input. The crossfade state is
 * currentStyle, previousStyle and crossfadeCountdown, which renderReverb and advanceCrossfade move
 * forward together.
 */
#include "dsp/reverb/ReverbEngine.h"

#include "dsp/reverb/cloudseed/ControlMapping.h"

#include <algorithm>
#include <cmath>

namespace velvra
{
namespace
{
plate::Controls plateControlsOf (const ReverbControls& c) noexcept
{
    return { c.size, c.decaySeconds, c.damping, c.preDelayMs };
}

// Exact comparison, so any control move re-applies the plate settings.
bool samePlateControls (const plate::Controls& a, const plate::Controls& b) noexcept
{
    return juce::exactlyEqual (a.size, b.size) && juce::exactlyEqual (a.decaySeconds, b.decaySeconds)
           && juce::exactlyEqual (a.damping, b.damping) && juce::exactlyEqual (a.preDelayMs, b.preDelayMs);
}

// The output trim as a linear gain: 0 (muted) at -22.2 dB and below, 1 within ±0.01 dB.
float trimGain (float db) noexcept
{
    if (db <= ReverbEngine::kMuteAtOrBelowDb)
        return 0.0f;

    // Example: −6 dB gives 10^(−0.3) ≈ 0.501. Within ±0.01 dB the pow is skipped and the gain is
    // exactly 1, which lets processSlice skip the multiply.
    return std::abs (db) > 0.01f ? std::pow (10.0f, 0.05f * db) : 1.0f;
}
} // namespace

ReverbEngine::ReverbEngine() : plate (std::make_unique<MVerb<float>>()) {}

ReverbEngine::~ReverbEngine() = default;

void ReverbEngine::bind (const juce::AudioProcessorValueTreeState& tree)
{
    bind (ReverbParameterPointers::bind (tree));
}

void ReverbEngine::setSeed (juce::int64 seed) noexcept
{
    modulationSeed = seed;
    // Drawing phases needs the reverb to exist. Before the first prepare only the seed is kept,
    // and prepare reseeds from it.
    phaseSource.setSeed (seed);
    if (cloudSeed != nullptr)
        cloudSeed->DrawModulatorPhases (phaseSource);
}

void ReverbEngine::prepare (double newSampleRate, int newMaxBlockSize)
{
    sampleRate = newSampleRate;
    maxBlockSize = std::max (1, newMaxBlockSize);
    const auto controls = parameters.read();

    plate::prepare (*plate, sampleRate, maxBlockSize, plateControlsOf (controls));
    // Emptied so the next block applies the plate settings again instead of trusting the cache.
    lastPlateControls.reset();

    // Reseeding before each rebuild makes every prepare draw the same modulator phases from the
    // same seed.
    if (modulationSeed)
        phaseSource.setSeed (*modulationSeed);

    cloudSeed.reset(); // free the old reverb before building the new one
    const int rate = static_cast<int> (sampleRate);
    cloudSeed = std::make_unique<CloudSeed::ReverbController> (rate, phaseSource, cloudSeedCapacity (rate));
    lastCloudSeedControls.reset();

    for (auto* buffer : { &inputCopy, &plateOutput, &cloudSeedOutput })
        buffer->setSize (2, maxBlockSize, false, true, false);

    currentStyle = previousStyle = controls.style;
    // At 44100 Hz this is int(0.05 × 44100) = 2205 samples. It is at least 1 so that the fade
    // ratio never divides by zero.
    crossfadeLength = std::max (1, static_cast<int> (kCrossfadeSeconds * sampleRate));
    gate.prepare (sampleRate);
    outputFilters.prepare (sampleRate);
    prepared = true;
    reset();
}

void ReverbEngine::reset() noexcept
{
    plate->reset();
    if (cloudSeed != nullptr)
        cloudSeed->ClearBuffers();

    for (auto* buffer : { &inputCopy, &plateOutput, &cloudSeedOutput })
        buffer->clear();

    previousStyle = currentStyle;
    crossfadeCountdown = 0;
    gate.reset();
    outputFilters.reset();
}

void ReverbEngine::process (juce::AudioBuffer<float>& buffer, float space) noexcept
{
    const int numSamples = buffer.getNumSamples();
    space = std::clamp (space, 0.0f, 1.0f);

    if (! prepared || buffer.getNumChannels() < 2)
    {
        // The reverb does not run: the trimmed input blended with the untrimmed one.
        const float trim = trimGain (parameters.read().outputGainDb);
        // Example: space 0.5 and a trim of 0.5 give 0.5 × 0.5 + 0.5 = 0.75. Only channels 0 and 1
        // are touched.
        const float gain = space < 0.9999f ? trim * space + (1.0f - space) : trim;
        for (int ch = 0; ch < std::min (2, buffer.getNumChannels()); ++ch)
            buffer.applyGain (ch, 0, numSamples, gain);
        return;
    }

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);

    // Slicing keeps every slice within the work buffers sized by prepare.
    for (int start = 0; start < numSamples; start += maxBlockSize)
        processSlice (left + start, right + start, std::min (maxBlockSize, numSamples - start), space);
}

void ReverbEngine::processSlice (float* left, float* right, int numSamples, float space) noexcept
{
    float* dryLeft = inputCopy.getWritePointer (0);
    float* dryRight = inputCopy.getWritePointer (1);
    // The dry copy is needed because the reverb runs in place: the gate keys on it and the blend
    // mixes it back in.
    juce::FloatVectorOperations::copy (dryLeft, left, numSamples);
    juce::FloatVectorOperations::copy (dryRight, right, numSamples);

    const auto controls = parameters.read();

    // A new style starts a crossfade; a request during one waits for a later block.
    if (controls.style != currentStyle && crossfadeCountdown == 0)
    {
        previousStyle = currentStyle;
        currentStyle = controls.style;
        crossfadeCountdown = crossfadeLength;
    }

    // Applied whatever the style, so the plate already has current settings when a crossfade
    // brings it in.
    applyPlateControls (controls);

    // Only a CloudSeed style configures the CloudSeed reverb. While it fades out towards the
    // plate it keeps its settings: re-laying its taps and lines then would click in the fade.
    if (! isPlate (currentStyle))
        applyCloudSeedControlsIfChanged (controls);

    renderReverb (left, right, numSamples);

    if (currentStyle == ReverbStyle::gated)
        gate.process (dryLeft, dryRight, left, right, numSamples, ReverbGate::holdSamples (controls.decaySeconds, sampleRate));
    else
        gate.open();

    outputFilters.process (left, right, numSamples, controls.lowCutHz, controls.highCutHz);

    const float trim = trimGain (controls.outputGainDb);
    if (trim < 1.0f || trim > 1.0f)
    {
        juce::FloatVectorOperations::multiply (left, trim, numSamples);
        juce::FloatVectorOperations::multiply (right, trim, numSamples);
    }

    if (space < 0.9999f)
    {
        juce::FloatVectorOperations::multiply (left, space, numSamples);
        juce::FloatVectorOperations::multiply (right, space, numSamples);
        // The result per sample is wet × space + dry × (1 − space).
        juce::FloatVectorOperations::addWithMultiply (left, dryLeft, 1.0f - space, numSamples);
        juce::FloatVectorOperations::addWithMultiply (right, dryRight, 1.0f - space, numSamples);
    }
}

void ReverbEngine::applyPlateControls (const ReverbControls& c) noexcept
{
    const auto wanted = plateControlsOf (c);
    // An empty cache, as after prepare, always applies.
    if (lastPlateControls && samePlateControls (*lastPlateControls, wanted))
        return;

    plate::apply (*plate, wanted);
    lastPlateControls = wanted;
}

void ReverbEngine::applyCloudSeedControlsIfChanged (const ReverbControls& c) noexcept
{
    auto wanted = c;
    wanted.style = currentStyle; // the style the reverb renders, not a request still waiting

    if (lastCloudSeedControls && lastCloudSeedControls->sameCloudSeedControls (wanted))
        return;

    applyCloudSeedControls (*cloudSeed, wanted);
    lastCloudSeedControls = wanted;
}

void ReverbEngine::renderReverb (float* left, float* right, int numSamples) noexcept
{
    float* io[] { left, right };

    // Only a switch between the plate and a CloudSeed style fades. Between two CloudSeed styles
    // the new settings render at once, though the countdown still runs and holds off further
    // switches.
    if (crossfadeCountdown > 0 && isPlate (currentStyle) != isPlate (previousStyle))
    {
        float* plateOut[] { plateOutput.getWritePointer (0), plateOutput.getWritePointer (1) };
        float* cloudOut[] { cloudSeedOutput.getWritePointer (0), cloudSeedOutput.getWritePointer (1) };
        plate->process (io, plateOut, numSamples);
        // Both reverbs read left and right before the loop below overwrites them, so each gets the
        // same input.
        cloudSeed->Process (left, right, cloudOut[0], cloudOut[1], numSamples);

        const bool toPlate = isPlate (currentStyle);
        float* const* incoming = toPlate ? plateOut : cloudOut;
        float* const* outgoing = toPlate ? cloudOut : plateOut;
        const auto length = static_cast<float> (crossfadeLength);

        for (int k = 0; k < numSamples; ++k)
        {
            // g is 0 at the fade's first sample and rises linearly to 1. With length 2205 and 1000
            // samples left at k = 0, g = 1 − 1000/2205 ≈ 0.55.
            const float g = std::clamp (1.0f - static_cast<float> (crossfadeCountdown - k) / length, 0.0f, 1.0f);
            left[k] = incoming[0][k] * g + outgoing[0][k] * (1.0f - g);
            right[k] = incoming[1][k] * g + outgoing[1][k] * (1.0f - g);
        }

        advanceCrossfade (numSamples);
        if (crossfadeCountdown == 0)
        {
            // Clears the reverb that just faded out, so a later switch back to it starts silent.
            if (toPlate)
                cloudSeed->ClearBuffers();
            else
                plate->reset();
        }
    }
    else if (! isPlate (currentStyle))
    {
        cloudSeed->Process (left, right, left, right, numSamples);
        advanceCrossfade (numSamples);
    }
    else
    {
        plate->process (io, io, numSamples);
        advanceCrossfade (numSamples);
    }
}

void ReverbEngine::advanceCrossfade (int numSamples) noexcept
{
    if (crossfadeCountdown == 0)
        return;

    crossfadeCountdown = std::max (0, crossfadeCountdown - numSamples);
    // previousStyle catches up so the two styles agree once no fade runs.
    if (crossfadeCountdown == 0)
        previousStyle = currentStyle;
}
} // namespace velvra
