/*
 * Runs one feedback line of the late reverb chunk by chunk. Each chunk's line input is the early
 * input plus the scaled loop signal left by the previous chunk. That input passes through the
 * diffuser and the modulated delay in the order the late-stage tap picks, and the result lands in
 * feedbackBuffer. The shelves and the damping low-pass then filter it in place for the next chunk.
 * Process is ProcessUndamped followed by Damp on this line alone. A channel may instead call
 * ProcessUndamped on each line and then Damp once for all of them.
 */
#include "DelayLine.h"

#include <algorithm>
#include <array>

namespace CloudSeed
{
namespace
{
    // Update runs here because the setters only store, so both shelves have valid coefficients
    // before their first Process.
    AudioLib::Biquad makeShelf (AudioLib::Biquad::FilterType type, double sampleRate, double hz)
    {
        AudioLib::Biquad shelf (type, sampleRate);
        shelf.SetFrequency (hz);
        shelf.SetShelfFactor (0.1);
        shelf.SetSlope (1.0);
        shelf.Update();
        return shelf;
    }
} // namespace

DelayLine::DelayLine (int sampleRate, juce::Random& phaseSource)
    : DelayLine (sampleRate, phaseSource, Capacity::Full (sampleRate))
{
}

// lineInputData starts at the line's own vector; ShareScratch may later point it at the owner's
// buffer.
DelayLine::DelayLine (int sampleRate, juce::Random& phaseSource, const Capacity& capacity)
    : delay (capacity.lineDelayLength, 10000, phaseSource),
      diffuser (sampleRate, phaseSource, capacity.allpassLength),
      lowShelf (makeShelf (AudioLib::Biquad::FilterType::LowShelf, sampleRate, 20.0)),
      highShelf (makeShelf (AudioLib::Biquad::FilterType::HighShelf, sampleRate, 19000.0)),
      lowPass (sampleRate, 1000.0),
      lineInput (static_cast<size_t> (kMaxChunkSize), 0.0),
      lineInputData (lineInput.data()),
      feedbackBuffer (static_cast<size_t> (kMaxChunkSize), 0.0)
{
}

void DelayLine::SetDiffuserSeed (std::int64_t seed, double crossSeed) noexcept
{
    diffuser.SetSeed (seed);
    diffuser.SetCrossSeed (crossSeed);
}

void DelayLine::SetDelay (int samples, double modAmountSamples, double modRateCyclesPerSample) noexcept
{
    delay.SetSampleDelay (samples);
    delay.SetModAmount (modAmountSamples);
    delay.SetModRate (modRateCyclesPerSample);
}

void DelayLine::SetLowShelfGain (double a) noexcept
{
    lowShelf.SetShelfFactor (a);
    lowShelf.Update();
}

void DelayLine::SetLowShelfFrequency (double hz) noexcept
{
    lowShelf.SetFrequency (hz);
    lowShelf.Update();
}

void DelayLine::SetHighShelfGain (double a) noexcept
{
    highShelf.SetShelfFactor (a);
    highShelf.Update();
}

void DelayLine::SetHighShelfFrequency (double hz) noexcept
{
    highShelf.SetFrequency (hz);
    highShelf.Update();
}

void DelayLine::SetDiffuserEnabled (bool on) noexcept
{
    // The diffuser's memory is cleared only when the enabled state actually changes, so content
    // from before a bypass never sounds again. Repeating the same value keeps the diffuser's
    // state.
    if (on != diffuserEnabled)
        diffuser.ClearBuffers();

    diffuserEnabled = on;
}

void DelayLine::ShareScratch (double* input, double* firstChunk, double* secondChunk) noexcept
{
    // The pointer is redirected before the vector is emptied, so lineInputData never refers to
    // freed memory.
    lineInputData = input;
    lineInput = {};
    diffuser.ShareChunks (firstChunk, secondChunk);
}

void DelayLine::ResetPhases (juce::Random& phaseSource) noexcept
{
    delay.ResetPhase (phaseSource);
    diffuser.ResetPhases (phaseSource);
}

void DelayLine::Process (const double* earlyInput, int numSamples) noexcept
{
    ProcessUndamped (earlyInput, numSamples);
    Damp (this, 1, numSamples);
}

void DelayLine::ProcessUndamped (const double* earlyInput, int numSamples) noexcept
{
    const auto n = static_cast<size_t> (numSamples);

    // Sample i is fed back from sample i of the previous chunk. With feedback 0.5, early 0.2 and a
    // stored 0.4, the line input is 0.4. After construction or ClearBuffers the stored values are
    // zero, so only the early input enters.
    for (size_t i = 0; i < n; ++i)
        lineInputData[i] = earlyInput[i] + feedback * feedbackBuffer[i];

    // The line input of this chunk is already built, so the loop signal may go into the
    // feedback buffer itself, where the filters then work: it holds what the next chunk feeds
    // back.
    double* looped = feedbackBuffer.data();

    // With the tap on, the delay writes straight into the loop buffer, and the line's output stays
    // the diffused input.
    if (lateStageTap)
    {
        if (diffuserEnabled)
        {
            diffuser.Process (lineInputData, numSamples);
            delay.Process (diffuser.GetOutput(), looped, numSamples);
        }
        else
        {
            delay.Process (lineInputData, looped, numSamples);
        }
    }
    else
    {
        delay.Process (lineInputData, numSamples);
        const double* delayed = delay.GetOutput();

        if (diffuserEnabled)
        {
            diffuser.Process (delayed, numSamples);
            delayed = diffuser.GetOutput();
        }

        // The copy lets the shelves and damping filter the loop signal without changing the delay
        // or diffuser output that GetOutput returns.
        std::copy (delayed, delayed + n, looped);
    }

    // The shelves act only on what is fed back next chunk, never on this chunk's output.
    if (lowShelfEnabled)
        lowShelf.Process (feedbackBuffer.data(), numSamples);

    if (highShelfEnabled)
        highShelf.Process (feedbackBuffer.data(), numSamples);
}

// Lines with the cutoff off are skipped, so their loop signal stays undamped. Enabled lines are
// gathered in groups of kMaxTogether: with kMaxTogether + 2 enabled lines, one full group goes to
// ProcessTogether inside the loop and the remaining two go to it after the loop.
void DelayLine::Damp (DelayLine* lines, int count, int numSamples) noexcept
{
    // The lines' recursions run side by side, so each waits on its own previous sample while
    // the others work, instead of one after the other.
    std::array<AudioLib::OnePoleLowPass*, AudioLib::OnePoleLowPass::kMaxTogether> filters {};
    std::array<double*, AudioLib::OnePoleLowPass::kMaxTogether> buffers {};
    int pending = 0;

    for (int l = 0; l < count; ++l)
    {
        auto& line = lines[l];

        if (! line.cutoffEnabled)
            continue;

        filters[static_cast<size_t> (pending)] = &line.lowPass;
        buffers[static_cast<size_t> (pending)] = line.feedbackBuffer.data();

        if (++pending == AudioLib::OnePoleLowPass::kMaxTogether)
        {
            AudioLib::OnePoleLowPass::ProcessTogether (filters.data(), buffers.data(), pending, numSamples);
            pending = 0;
        }
    }

    // Passes on the lines left over after the last full group.
    AudioLib::OnePoleLowPass::ProcessTogether (filters.data(), buffers.data(), pending, numSamples);
}

const double* DelayLine::GetOutput() const noexcept
{
    // With the tap on and the diffuser off, the output is the line input itself: early input plus
    // feedback, with no delay.
    if (lateStageTap)
        return diffuserEnabled ? diffuser.GetOutput() : lineInputData;

    return delay.GetOutput();
}

void DelayLine::ClearBuffers() noexcept
{
    delay.ClearBuffers();
    diffuser.ClearBuffers();
    lowShelf.ClearBuffers();
    highShelf.ClearBuffers();
    lowPass.ClearBuffers();
    // When the input buffer is shared, this clears the owner's shared buffer too.
    std::fill (lineInputData, lineInputData + kMaxChunkSize, 0.0);
    // A zeroed loop buffer means the next chunk feeds nothing back.
    std::fill (feedbackBuffer.begin(), feedbackBuffer.end(), 0.0);
}
} // namespace CloudSeed
