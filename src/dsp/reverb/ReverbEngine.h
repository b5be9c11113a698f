// ReverbEngine: the reverb module. Runs one of two reverbs chosen by "reverb_style": "Plate"
// runs the plate (MVerb), the four other styles run the diffusion-network reverb (CloudSeed),
// configured per style. Around them: a 50 ms linear crossfade when switching between the plate
// and a CloudSeed style (a switch between two CloudSeed styles takes effect at once), the
// "Gated" style's gate, output high-pass and low-pass, the output trim ("reverb_output_gain",
// -22.2 dB and below mutes) and the "SPACE" blend of the reverb against the module's input.
//
// Audio is a stereo float block processed in place. Threads: construction (allocates the 5.76 MB
// plate on the heap), setSeed, bind and prepare (allocates the CloudSeed reverb and every
// work buffer) run on the preparing thread, never concurrently with process. process and reset
// are noexcept, take no lock and allocate nothing, whatever the controls or the style do.
#pragma once

#include "dsp/reverb/ReverbControls.h"
#include "dsp/reverb/ReverbGate.h"
#include "dsp/reverb/ReverbOutputFilters.h"
#include "dsp/reverb/cloudseed/ReverbController.h"
#include "dsp/reverb/plate/MVerb.h"
#include "dsp/reverb/plate/Controls.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <optional>

namespace velvra
{
class ReverbEngine
{
public:
    ReverbEngine();
    ~ReverbEngine();

    // Binds "reverb_size", "reverb_decay", "reverb_diffusion", "reverb_damping",
    // "reverb_predelay", "reverb_lowcut", "reverb_highcut", "reverb_style" and
    // "reverb_output_gain"; an unbound control reads as its fallback value.
    void bind (const juce::AudioProcessorValueTreeState& tree);
    void bind (const ReverbParameterPointers& pointers) noexcept { parameters = pointers; }

    // Makes the CloudSeed modulators' start phases reproducible: drawn again now from the seed,
    // and from the same seed at every later prepare. Without it they differ on every prepare.
    void setSeed (juce::int64 seed) noexcept;

    // Sizes everything for blocks of up to maxBlockSize samples (longer blocks are processed in
    // slices), prepares the plate with the current controls, rebuilds the CloudSeed reverb
    // (silent, its settings applied again at the next CloudSeed block) and re-reads the style.
    void prepare (double sampleRate, int maxBlockSize);

    // Silences both reverbs, the gate, the filters and any crossfade; keeps the settings.
    void reset() noexcept;

    // In place on channels 0 and 1. space 0..1: 1 returns only the reverb, 0 only the input.
    void process (juce::AudioBuffer<float>& buffer, float space) noexcept;

    static constexpr double kCrossfadeSeconds = 0.05;
    static constexpr float kMuteAtOrBelowDb = -22.2f;

private:
    void processSlice (float* left, float* right, int numSamples, float space) noexcept;
    void renderReverb (float* left, float* right, int numSamples) noexcept;
    void applyPlateControls (const ReverbControls& controls) noexcept;
    void applyCloudSeedControlsIfChanged (const ReverbControls& controls) noexcept;
    void advanceCrossfade (int numSamples) noexcept;
    static bool isPlate (ReverbStyle style) noexcept { return style == ReverbStyle::plate; }

    std::unique_ptr<MVerb<float>> plate;
    std::unique_ptr<CloudSeed::ReverbController> cloudSeed;
    juce::Random phaseSource;
    std::optional<juce::int64> modulationSeed;

    ReverbParameterPointers parameters;
    std::optional<ReverbControls> lastCloudSeedControls; // empty: apply at the next CloudSeed block
    std::optional<plate::Controls> lastPlateControls;

    // Two channels × the prepared block size each.
    juce::AudioBuffer<float> inputCopy, plateOutput, cloudSeedOutput;

    ReverbStyle currentStyle = ReverbStyle::plate, previousStyle = ReverbStyle::plate;
    int crossfadeCountdown = 0; // samples left of the running crossfade
    int crossfadeLength = 2205;

    ReverbGate gate;
    ReverbOutputFilters outputFilters;

    double sampleRate = 44100.0;
    int maxBlockSize = 0;
    bool prepared = false;
};
} // namespace velvra
