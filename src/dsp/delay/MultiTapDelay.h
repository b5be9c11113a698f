// MultiTapDelay: the two-tap echo engine. Both lines are fed from the mono sum of the stereo
// buffer it is given, and the buffer is replaced by the wet echo only (dry/wet and routing
// belong to the processor). Modes: SINGLE (tap 1 widened by a hidden second line up to 25 ms
// later), DUAL (two independent echoes placed left and right) and PING PONG (the shorter line
// takes the input and the two lines feed each other). Each tap has its own time (free in ms or
// locked to a note division of the stored tempo), level, feedback, high-pass, low-pass and
// style; every time change glides linearly over 50 ms. A micro-shift widener finishes the
// stereo output.
//
// Blocks are rendered in chunks of at most kChunk samples: first the lines with their feedback
// paths (in DUAL and SINGLE one tap after the other, as the taps do not meet), then each tap's
// output treatment, then the panning, each as its own loop over the chunk.
//
// Units: times in ms at the controls and samples inside, tempo in BPM, cutoffs in Hz, levels
// in dB at the controls. Threads: bind and prepare on the message thread while audio is
// stopped (prepare is the only place that allocates); setTempo, process and
// renderTapsSeparately on the audio thread, noexcept, no allocation, no lock. Parameters are
// read once per block through raw-value pointers; unbound ones fall back to fixed values.
#pragma once

#include "dsp/delay/DelayStyleTables.h"
#include "dsp/delay/DelayTap.h"
#include "dsp/pitch/MicroshiftWidener.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace velvra
{
class StereoRotator;

class MultiTapDelay
{
public:
    // Choice indices of "delay_mode".
    enum Mode
    {
        single = 0,
        dual = 1,
        pingPong = 2
    };

    MultiTapDelay() noexcept;

    // Binds both taps' parameters and "delay_style", "delay_style_2", "delay_mode",
    // "macro_width", "delay_saturation" (null when absent).
    void bind (const juce::AudioProcessorValueTreeState& parameters);

    // Sizes each line for 5 s plus 4 samples (rounded up to a power of two); a line whose length
    // does not change keeps its contents, position, feedback and time smoother. Prepares the
    // widener and the style tables.
    void prepare (double sampleRate);

    void setTempo (double bpm) noexcept { tempo = bpm; }

    // Replaces the buffer's first two channels with the panned, summed echo of both taps.
    // Does nothing before prepare or for an empty block.
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    // Renders tap 1 into tap1Scratch and tap 2 into tap2Scratch (unpanned, same value in both
    // channels), moves them with the motion module (mirrored motion of rotator 1 when
    // symmetricMotion, else rotator 1 on tap 1 and rotator 2 on tap 2), then replaces the
    // buffer with their sum. The scratch buffers need two channels and at least the buffer's
    // sample count; they are left holding the moved taps.
    void renderTapsSeparately (juce::AudioBuffer<float>& buffer,
                               juce::AudioBuffer<float>& tap1Scratch,
                               juce::AudioBuffer<float>& tap2Scratch,
                               bool symmetricMotion,
                               StereoRotator& rotator1,
                               StereoRotator& rotator2) noexcept;

    int getLineLength() const noexcept { return taps[0].size; }

private:
    struct TapBlock
    {
        int style = 0;
        bool coloured = false;    // a non-Digital style
        bool decorrelate = false; // tap 2 outside SINGLE: all-pass chain, extra offset
    };

    struct BlockSettings
    {
        int mode = dual;
        int inputTap = 0; // the tap that takes the input in PING PONG
        DelaySaturation saturation;
        std::array<TapBlock, 2> taps;
    };

    // Seven first-order all-passes in series that decorrelate tap 2's output from tap 1's.
    struct Decorrelator
    {
        static constexpr std::array<float, 7> kDecorrelatorCoeffs { 0.6135f, 0.3246f, 0.7358f, 0.4462f,
                                                                    0.8271f, 0.2587f, 0.085f };
        std::array<float, 7> x1 {}, y1 {};

        void process (float* samples, int numSamples) noexcept;
    };

    static constexpr int kChunk = kMaxFeedbackRun;
    using Chunk = std::array<float, kChunk>;

    bool canRender (const juce::AudioBuffer<float>& buffer) const noexcept;
    BlockSettings readBlockSettings() noexcept;
    float tapTimeMs (const DelayTap& tap) const noexcept;
    float msToSamples (float ms) const noexcept;
    void updateFilters (DelayTap& tap) noexcept;
    void renderChunk (const float* left, const float* right, int numSamples, const BlockSettings& settings) noexcept;
    void nextDelays (DelayTap& tap, const TapBlock& block, float* delays, int numSamples) noexcept;
    void renderLine (size_t tapIndex, const TapBlock& block, int numSamples) noexcept;
    template <int StyleIndex>
    void renderLineInStyle (DelayTap& tap, const float* delays, float* filtered, int numSamples) noexcept;
    template <int StyleIndex>
    void readLineInStyle (DelayTap& tap, const float* delays, float* filtered, float* fedBack, int numSamples) noexcept;
    bool readsOnlyEarlierChunks (int numSamples) const noexcept;
    void renderLinesCrossed (const BlockSettings& settings, int numSamples) noexcept;
    void renderLinesCrossedBySample (const BlockSettings& settings, int numSamples) noexcept;
    void renderOutputs (const BlockSettings& settings, int numSamples) noexcept;
    void finish (juce::AudioBuffer<float>& buffer) noexcept;

    std::array<DelayTap, 2> taps;

    std::atomic<float>* styleParam = nullptr;
    std::atomic<float>* style2Param = nullptr;
    std::atomic<float>* modeParam = nullptr;
    std::atomic<float>* widthParam = nullptr;
    std::atomic<float>* saturationParam = nullptr;

    double sampleRate = 44100.0;
    double tempo = 120.0;

    DelayStyleTables styleTables;

    float tap2Offset = 0.00035f * 44100.0f; // samples (0.35 ms)
    Decorrelator decorrelator;

    // Per-chunk work space: the mono input, each tap's read delays, its plain filtered signal
    // and its output before panning.
    Chunk mono {};
    std::array<Chunk, 2> delays {}, filtered {}, outputs {};
    std::array<Chunk, 2> fedBack {}; // PING PONG: each line's feedback value per sample

    MicroshiftWidener widener;
};
} // namespace velvra
