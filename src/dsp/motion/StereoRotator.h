// StereoRotator: the "motion" module. Rotates the stereo vector (L, R) of a buffer by an
// angle of position × depth × π/4, where position in [−1, 1] follows a slow modulator: a
// main LFO (sine, triangle or random steps) whose speed is wobbled by a secondary sine LFO,
// blended with a chaos random walk, optionally quantised into steps, and slew-limited so a
// full −1 → +1 swing takes at least 1 ms. Sudden angle jumps (depth automation) are
// crossfaded over 96 to 512 samples. A second, mirrored form pans two mono-summed tap
// buffers in opposite directions with the same modulator.
//
// Units: rates in Hz, phases in cycles [0, 1), angles in radians, tempo in BPM.
// Threads: construction, bind, prepare and setSeed on the message thread while audio is
// stopped; setTempo, reset, process and processMirrored on the audio thread, noexcept, no
// allocation, no lock. Parameters are read once per block through raw-value pointers;
// unbound ones fall back to rate 0.3 Hz, depth 0.5, chaos 0, sine, free rate, "1/4",
// "Note", secondary rate 0.15 Hz and depth 0.2, smoothness 0 (stepped).
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace velvra
{
class StereoRotator
{
public:
    // Parameter IDs of one rotator; a null ID stays unbound.
    struct ParameterIds
    {
        const char* rate;
        const char* depth;
        const char* chaos;
        const char* waveform;
        const char* sync;
        const char* division;
        const char* divisionModifier;
        const char* secondaryRate;
        const char* secondaryDepth;
        const char* smoothness;
    };

    // Rotator 1 moves the delay bus (or tap 1); rotator 2 moves tap 2. Rotator 2 has no
    // modifier of its own and shares rotator 1's secondary LFO settings.
    static constexpr ParameterIds kRotator1Ids { "rotator_rate", "rotator_depth", "rotator_chaos", "rotator_waveform",
                                                 "rotator_sync", "rotator_division", "rotator_division_modifier",
                                                 "rotator_secondary_rate", "rotator_secondary_depth", "rotator_smoothness" };
    static constexpr ParameterIds kRotator2Ids { "rotator2_rate", "rotator2_depth", "rotator2_chaos", "rotator2_waveform",
                                                 "rotator2_sync", "rotator2_division", nullptr,
                                                 "rotator_secondary_rate", "rotator_secondary_depth", "rotator2_smoothness" };

    // Disabled until prepared; the random generator is seeded randomly.
    StereoRotator();

    void bind (const juce::AudioProcessorValueTreeState& parameters, const ParameterIds& ids);

    // Stores the sample rate, restarts the modulator at phase 0 and enables processing.
    void prepare (double sampleRate);

    // Restarts the modulator at `startPhase` (cycles) with a fresh chaos draw and no
    // crossfade pending; keeps the enabled state. Safe on the audio thread.
    void reset (double startPhase) noexcept;

    // Makes the random draws reproducible: the same seed followed by the same prepare/reset
    // and the same audio gives the same motion.
    void setSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    void setTempo (double bpm) noexcept { tempo = bpm; }

    // Rotates channels 0 and 1 in place over the whole buffer, or over its first
    // `numSamples` samples (for work buffers sized to the largest block). Does nothing
    // before prepare, for an empty block or for a buffer with fewer than two channels.
    void process (juce::AudioBuffer<float>& buffer) noexcept;
    void process (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    // Mirrored motion of two taps: each buffer's channels are summed to mono and panned with
    // constant power, tap 1 towards position × depth and tap 2 the opposite way. Advances
    // the same modulator as process, so switching forms continues the same motion. Needs
    // both buffers stereo; does nothing before prepare or for an empty block.
    void processMirrored (juce::AudioBuffer<float>& tap1, juce::AudioBuffer<float>& tap2, int numSamples) noexcept;

private:
    struct BlockSettings
    {
        float depth, chaos, smoothness, step, slew, secondaryDepth;
        int waveform;
        double base, secondaryIncrement, chaosIncrement;
    };

    BlockSettings readBlockSettings() const noexcept;
    float nextPosition (const BlockSettings& settings) noexcept;
    float waveformValue (int waveform) const noexcept;
    float draw() noexcept;

    double sampleRate = 44100.0;
    double tempo = 120.0;
    bool enabled = false;

    double phase = 0.0;
    float heldRandom = 0.0f;
    double secondaryPhase = 0.0;
    double chaosPhase = 0.0;
    float chaosValue = 0.0f;
    float position = 0.0f;

    float lastAngle = 0.0f;
    float lastCos = 1.0f, lastSin = 0.0f;
    float crossfade = 0.0f;
    float crossfadeStep = 0.0f;
    float fadeFromCos = 1.0f, fadeFromSin = 0.0f; // rotation in force when the jump began

    juce::Random random;

    std::atomic<float>* rateParam = nullptr;
    std::atomic<float>* depthParam = nullptr;
    std::atomic<float>* chaosParam = nullptr;
    std::atomic<float>* waveformParam = nullptr;
    std::atomic<float>* syncParam = nullptr;
    std::atomic<float>* divisionParam = nullptr;
    std::atomic<float>* modifierParam = nullptr;
    std::atomic<float>* secondaryRateParam = nullptr;
    std::atomic<float>* secondaryDepthParam = nullptr;
    std::atomic<float>* smoothnessParam = nullptr;
};
} // namespace velvra
