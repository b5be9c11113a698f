// PreDelay: shifts the effect input (never the dry signal) later by 0..50 ms, free in
// milliseconds or locked to a short note value of the block tempo. Changes of the delay
// glide linearly over 50 ms instead of jumping.
//
// Units: times in ms, the delay itself in samples (fractional, linear interpolation).
// Threads: bind, prepare and release on the message thread while audio is stopped (prepare
// is the only place that allocates); setTempo and process on the audio thread, noexcept,
// no allocation, no lock. Parameters are read once per block through raw-value pointers;
// unbound ones fall back to 0 ms, not synced, "1/16".
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

namespace velvra
{
class PreDelay
{
public:
    static constexpr double kMaxDelayMs = 50.0;
    static constexpr double kRampSeconds = 0.05;

    // Binds `predelay_ms`, `predelay_sync` and `predelay_division` (null when absent).
    void bind (const juce::AudioProcessorValueTreeState& parameters);

    // Allocates two zeroed lines of truncate(0.05 × sampleRate) + 4 samples and sets the
    // ramp length to floor(0.05 × sampleRate) samples, with the delay at 0.
    void prepare (double sampleRate);

    // Zeroes both lines and lets a pending ramp finish at once; keeps the allocation.
    void release() noexcept;

    void setTempo (double bpm) noexcept { tempo = bpm; }

    // Delays channels 0 and 1 of the buffer in place (only channel 0 of a mono buffer).
    // Leaves the buffer untouched while unprepared.
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    int getLineLength() const noexcept { return size; }
    int getRampLength() const noexcept { return rampLength; }

private:
    float targetDelaySamples() const noexcept;
    float readDelayed (const std::vector<float>& line, float delaySamples) const noexcept;

    std::vector<float> lineL, lineR;
    int size = 0;
    int writeIndex = 0;
    int rampLength = 0;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> delay;
    double sampleRate = 44100.0;
    double tempo = 120.0;

    std::atomic<float>* timeMs = nullptr;
    std::atomic<float>* sync = nullptr;
    std::atomic<float>* division = nullptr;
};
} // namespace velvra
