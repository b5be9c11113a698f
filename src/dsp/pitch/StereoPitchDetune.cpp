#include "dsp/pitch/StereoPitchDetune.h"

#include <rubberband/RubberBandLiveShifter.h>

#include <algorithm>
#include <cmath>

namespace velvra
{
namespace
{
using Shifter = RubberBand::RubberBandLiveShifter;

// Shifter options. The stage shifts by at most ±3 cents and in operation runs at pitch scale 1,
// so what matters is delay and cost, not large-interval quality:
// - short window: about 2100 samples of start delay against about 2650 for the medium window,
//   at the same CPU cost;
// - formants shifted with the pitch (no formant preservation): at a few cents the envelope
//   moves inaudibly, and preservation adds cepstral work per block;
// - channels apart: each shifter carries one channel, so there is nothing to couple.
constexpr Shifter::Options kShifterOptions =
    Shifter::OptionWindowShort | Shifter::OptionFormantShifted | Shifter::OptionChannelsApart;

constexpr int kFifoBlocks = 8;
constexpr float kMaxDetuneCents = 3.0f;
constexpr float kMaxRightDelaySeconds = 0.012f;

double pitchScaleFor (float cents) noexcept
{
    return std::pow (2.0, static_cast<double> (cents) / 1200.0);
}
} // namespace

StereoPitchDetune::StereoPitchDetune() = default;
StereoPitchDetune::~StereoPitchDetune() = default;

void StereoPitchDetune::bind (const juce::AudioProcessorValueTreeState& parameters)
{
    detuneParam = parameters.getRawParameterValue ("detune_cents");
    modeParam = parameters.getRawParameterValue ("delay_mode");
}

void StereoPitchDetune::prepare (double newSampleRate, int samplesPerBlock)
{
    const auto rate = static_cast<size_t> (juce::roundToInt (newSampleRate));
    shifterL = std::make_unique<Shifter> (rate, 1, kShifterOptions);
    shifterR = std::make_unique<Shifter> (rate, 1, kShifterOptions);

    // The shifters take fixed blocks: 512 samples in this library release.
    blockSize = static_cast<int> (shifterL->getBlockSize());

    for (auto* scratch : { &inScratchL, &inScratchR, &outScratchL, &outScratchR })
        scratch->assign (static_cast<size_t> (blockSize), 0.0f);

    for (auto* fifo : { &inL, &inR, &outL, &outR })
        fifo->allocate (kFifoBlocks * std::max (blockSize, samplesPerBlock));

    const int ringSize = juce::nextPowerOfTwo (static_cast<int> (0.02 * newSampleRate) + 1);
    rightRing.assign (static_cast<size_t> (ringSize), 0.0f);
    rightMask = ringSize - 1;
    rightWrite = 0;

    sampleRate = static_cast<float> (newSampleRate);

    const float cents = detuneParam != nullptr ? detuneParam->load (std::memory_order_relaxed) : 0.0f;
    sendPitchScales (cents);
    startDelay = static_cast<int> (shifterL->getStartDelay());

    primeShifters();
    queueSilence();
    prepared = true;
}

void StereoPitchDetune::release()
{
    if (shifterL != nullptr && shifterR != nullptr)
    {
        // Back to the state of a fresh preparation: reset, the current pitch scales, primed.
        shifterL->reset();
        shifterR->reset();
        sendPitchScales (detuneParam != nullptr ? detuneParam->load (std::memory_order_relaxed) : 0.0f);
        primeShifters();
    }

    for (auto* fifo : { &inL, &inR, &outL, &outR })
        fifo->clear();
    if (prepared)
        queueSilence();

    std::fill (rightRing.begin(), rightRing.end(), 0.0f);
    rightWrite = 0;
    lastCents = kUnsentCents;
}

// A new or freshly reset shifter allocates inside its first shift call (and inside a pitch-scale
// change made before that call). One block of silence through each, with the output discarded,
// moves those allocations here, off the audio thread. The shifters' delay stays the same: their
// output is still the input delayed by startDelay samples, now with silence before it.
void StereoPitchDetune::primeShifters() noexcept
{
    std::fill (inScratchL.begin(), inScratchL.end(), 0.0f);
    std::fill (inScratchR.begin(), inScratchR.end(), 0.0f);
    const float* inputs[] = { inScratchL.data(), inScratchR.data() };
    float* outputs[] = { outScratchL.data(), outScratchR.data() };
    shifterL->shift (&inputs[0], &outputs[0]);
    shifterR->shift (&inputs[1], &outputs[1]);
}

// Between its shifter runs the right input queue holds at most blockSize − 1 + rightLag()
// samples (the left one less), so with that much silence queued ahead of both outputs, every
// host block of up to the prepared size finds enough output waiting. Without it the wait would
// depend on the block sizes: a whole block of zeros wherever the input queue's fill lags behind,
// and a different delay for each block size.
void StereoPitchDetune::queueSilence() noexcept
{
    outL.pushSilence (getQueueDelay());
    outR.pushSilence (getQueueDelay());
}

void StereoPitchDetune::sendPitchScales (float cents) noexcept
{
    shifterL->setPitchScale (pitchScaleFor (cents));
    shifterR->setPitchScale (pitchScaleFor (-cents));
    lastCents = cents;
}

void StereoPitchDetune::shiftBlock (SampleFifo& in, SampleFifo& out, Shifter& shifter,
                                    std::vector<float>& inScratch, std::vector<float>& outScratch) noexcept
{
    in.pop (inScratch.data(), blockSize);
    const float* input = inScratch.data();
    float* output = outScratch.data();
    shifter.shift (&input, &output);
    out.push (outScratch.data(), blockSize);
}

void StereoPitchDetune::process (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    if (! prepared || shifterL == nullptr || shifterR == nullptr || numSamples <= 0 || buffer.getNumChannels() < 2)
        return;

    if (detuneParam != nullptr)
    {
        const float cents = detuneParam->load (std::memory_order_relaxed);
        if (! juce::exactlyEqual (cents, lastCents)) // a NaN differs too, as it should
            sendPitchScales (cents);
    }

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    inL.push (left, numSamples);
    inR.push (right, numSamples);

    shifterRunsInLastBlock = 0;
    while (inL.size() >= blockSize)
    {
        shiftBlock (inL, outL, *shifterL, inScratchL, outScratchL);
        ++shifterRunsInLastBlock;
    }
    while (inR.size() >= blockSize + rightLag())
    {
        shiftBlock (inR, outR, *shifterR, inScratchR, outScratchR);
        ++shifterRunsInLastBlock;
    }

    if (outL.size() < numSamples) // only a block longer than prepared can get here
    {
        buffer.clear (0, numSamples);
        buffer.clear (1, numSamples);
        return;
    }

    outL.pop (left, numSamples);
    outR.pop (right, numSamples);
    delayRightChannel (right, numSamples);
}

void StereoPitchDetune::delayRightChannel (float* right, int numSamples) noexcept
{
    if (rightRing.empty())
        return;

    const bool single = modeParam == nullptr || static_cast<int> (modeParam->load (std::memory_order_relaxed)) == 0;
    const int size = rightMask + 1;

    if (! single)
    {
        // Other modes keep the history flowing so a switch back to SINGLE finds the recent past.
        for (int n = 0; n < numSamples; ++n)
        {
            rightRing[static_cast<size_t> (rightWrite)] = right[n];
            rightWrite = (rightWrite + 1) & rightMask;
        }
        return;
    }

    const float amount = detuneParam != nullptr ? std::clamp (detuneParam->load (std::memory_order_relaxed), 0.0f, kMaxDetuneCents) : 0.0f;
    const int delay = std::min (static_cast<int> (amount / kMaxDetuneCents * kMaxRightDelaySeconds * sampleRate), rightMask);

    for (int n = 0; n < numSamples; ++n)
    {
        rightRing[static_cast<size_t> (rightWrite)] = right[n];
        right[n] = rightRing[static_cast<size_t> ((rightWrite - delay + size) & rightMask)];
        rightWrite = (rightWrite + 1) & rightMask;
    }
}

double StereoPitchDetune::getPitchScaleLeft() const noexcept
{
    return shifterL != nullptr ? shifterL->getPitchScale() : 1.0;
}

double StereoPitchDetune::getPitchScaleRight() const noexcept
{
    return shifterR != nullptr ? shifterR->getPitchScale() : 1.0;
}
} // namespace velvra
