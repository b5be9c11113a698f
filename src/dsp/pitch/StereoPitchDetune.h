// StereoPitchDetune: the detune stage on the effect input. The left channel is pitch-shifted up and
// the right channel down by "detune_cents" (0..3 cents) through one Rubber Band live shifter per
// channel; in SINGLE delay mode the right channel can also be delayed by up to 12 ms. Four ring
// FIFOs decouple the shifters' fixed blocks (512 samples) from any host block size.
//
// The two shifters run half a block apart: the right one waits until its input queue holds half
// a block more than a whole one. A shifter run is by far the costliest work of the plug-in, so
// with host blocks of up to half a shifter block no host block carries both runs. Both channels
// see the same block boundaries, so the output is what running them together would give, later.
//
// The output queues start each preparation and release holding one and a half shifter blocks
// less one sample of silence, the most any sequence of host blocks can leave the right input
// queue waiting, so the output never runs dry and the stage's delay is one constant from
// preparation to release, whatever block sizes the host sends: the shifters' own delay
// (getStartDelay) plus that queueing delay (getQueueDelay), in samples.
//
// Threads: bind, prepare and release run on the thread of prepareToPlay / releaseResources while
// audio is stopped (prepare allocates, release resets the shifters); process runs on the audio
// thread and is noexcept, lock-free and allocation-free. "detune_cents" and "delay_mode" are
// read through raw-value pointers; unbound they read as 0 cents and SINGLE mode.
#pragma once

#include "dsp/pitch/SampleFifo.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

namespace RubberBand
{
class RubberBandLiveShifter;
}

namespace velvra
{
class StereoPitchDetune
{
public:
    StereoPitchDetune();
    ~StereoPitchDetune();

    // Binds "detune_cents" and "delay_mode" (null when absent).
    void bind (const juce::AudioProcessorValueTreeState& parameters);

    // Builds a new pair of shifters for sampleRate (replacing any earlier pair), sizes the FIFOs
    // for host blocks of up to samplesPerBlock and sends the current detune to the shifters.
    void prepare (double sampleRate, int samplesPerBlock);

    // Resets the shifters, empties the FIFOs and the right-channel ring, and makes the next
    // block send the pitch scales again. Keeps every allocation.
    void release();

    // Replaces channels 0 and 1 of buffer (numSamples samples, at most the prepared block size)
    // with the detuned signal, getStartDelay() + getQueueDelay() samples late.
    void process (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    bool isPrepared() const noexcept { return prepared; }
    int getStartDelay() const noexcept { return startDelay; }
    int getQueueDelay() const noexcept { return blockSize - 1 + rightLag(); }
    // Shifter runs in the last process call (0, 1 or 2), for tests and measurements.
    int getShifterRunsInLastBlock() const noexcept { return shifterRunsInLastBlock; }
    int getFifoCapacity() const noexcept { return inL.capacity(); }
    int getRightRingSize() const noexcept { return static_cast<int> (rightRing.size()); }
    double getPitchScaleLeft() const noexcept;
    double getPitchScaleRight() const noexcept;

private:
    static constexpr float kUnsentCents = -9999.0f;

    void sendPitchScales (float cents) noexcept;
    void shiftBlock (SampleFifo& in, SampleFifo& out, RubberBand::RubberBandLiveShifter& shifter,
                     std::vector<float>& inScratch, std::vector<float>& outScratch) noexcept;
    void primeShifters() noexcept;
    void queueSilence() noexcept;
    int rightLag() const noexcept { return blockSize / 2; }
    void delayRightChannel (float* right, int numSamples) noexcept;

    std::unique_ptr<RubberBand::RubberBandLiveShifter> shifterL, shifterR;
    SampleFifo inL, inR, outL, outR;
    std::vector<float> inScratchL, inScratchR, outScratchL, outScratchR;
    int blockSize = 512;
    int startDelay = 0;
    int shifterRunsInLastBlock = 0;
    float lastCents = kUnsentCents;
    bool prepared = false;
    std::atomic<float>* detuneParam = nullptr;
    std::atomic<float>* modeParam = nullptr;
    std::vector<float> rightRing;
    int rightMask = 0, rightWrite = 0;
    float sampleRate = 44100.0f;
};
} // namespace velvra
