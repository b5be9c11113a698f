/*
 * Delays up to two channels in place through circular lines that share one write index. Once per
 * block, process takes a target delay from the bound parameters and the stored tempo. Per sample
 * it writes the input, reads it back at the linearly gliding fractional delay and advances the
 * index. prepare must run first to size the lines.
 */
#include "dsp/delay/PreDelay.h"

#include "dsp/common/TempoSync.h"

#include <algorithm>

namespace velvra
{
void PreDelay::bind (const juce::AudioProcessorValueTreeState& parameters)
{
    timeMs = parameters.getRawParameterValue ("predelay_ms");
    sync = parameters.getRawParameterValue ("predelay_sync");
    division = parameters.getRawParameterValue ("predelay_division");
}

void PreDelay::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    // Four spare samples beyond the 50 ms maximum leave room for the interpolation's extra sample:
    // at 48 kHz there are 2404 slots, and a 2400-sample delay reads the slots 2400 and 2401 back.
    size = static_cast<int> (0.05 * sampleRate) + 4;
    lineL.assign (static_cast<size_t> (size), 0.0f);
    lineR.assign (static_cast<size_t> (size), 0.0f);
    writeIndex = 0;

    rampLength = static_cast<int> (std::floor (kRampSeconds * sampleRate));
    delay.reset (rampLength);
    delay.setCurrentAndTargetValue (0.0f);
}

void PreDelay::release() noexcept
{
    std::fill (lineL.begin(), lineL.end(), 0.0f);
    std::fill (lineR.begin(), lineR.end(), 0.0f);
    writeIndex = 0;
    // Snaps the smoother to its target so no ramp from a stale delay plays over the cleared lines.
    delay.setCurrentAndTargetValue (delay.getTargetValue());
}

float PreDelay::targetDelaySamples() const noexcept
{
    double ms = timeMs != nullptr ? static_cast<double> (timeMs->load (std::memory_order_relaxed)) : 0.0;

    // Sync replaces the millisecond value only when the tempo is positive; otherwise the free time
    // stays.
    if (sync != nullptr && sync->load (std::memory_order_relaxed) > 0.5f && tempo > 0.0)
        ms = tempo::syncedPreDelayMs (tempo, tempo::preDelayBeats (division));

    ms = std::clamp (ms, 0.0, kMaxDelayMs);
    // Milliseconds to samples: 20 ms at 48 kHz gives 0.02 × 48000 = 960.
    return static_cast<float> (ms * 0.001 * sampleRate);
}

// The line has just been written at writeIndex, so a delay of 0 returns the input sample.
// Fractional delays interpolate between truncate(d) and the sample one further back.
float PreDelay::readDelayed (const std::vector<float>& line, float delaySamples) const noexcept
{
    const int whole = static_cast<int> (delaySamples);
    const float frac = delaySamples - static_cast<float> (whole);
    // Adding size before the modulo keeps the index non-negative when the delay reaches back past
    // slot 0.
    const int r = (writeIndex - whole + size) % size;
    const int r2 = (r - 1 + size) % size;
    const float a = line[static_cast<size_t> (r)];
    const float b = line[static_cast<size_t> (r2)];
    return a + (b - a) * frac;
}

void PreDelay::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (size <= 0)
        return;

    // Set once per block; getNextValue then moves the delay one step per sample over the ramp.
    delay.setTargetValue (targetDelaySamples());

    const int numChannels = buffer.getNumChannels();
    float* left = numChannels > 0 ? buffer.getWritePointer (0) : nullptr;
    float* right = numChannels > 1 ? buffer.getWritePointer (1) : nullptr;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const float d = delay.getNextValue();
        const auto w = static_cast<size_t> (writeIndex);

        if (left != nullptr)
        {
            lineL[w] = left[i];
            left[i] = readDelayed (lineL, d);
        }

        if (right != nullptr)
        {
            lineR[w] = right[i];
            right[i] = readDelayed (lineR, d);
        }

        // Advanced after both channels, so they share one index and one delay per sample.
        writeIndex = (writeIndex + 1) % size;
    }
}
} // namespace velvra
