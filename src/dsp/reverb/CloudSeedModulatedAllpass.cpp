/*
 * Runs a modulated allpass over a circular double buffer. Each sample stores u = feedback·v + x
 * and outputs v − feedback·u, where v is read a delay behind the write position. Every
 * kUpdatePeriod samples, Update advances a sine phase and turns sampleDelay plus the sweep into an
 * integer tap and linear-interpolation gains. ProcessWithMod splits a block into runs between
 * updates for ProcessRun, and ProcessWithoutMod reads a fixed tap. Both fill the member output
 * array from its start, so a block may hold at most kMaxChunkSize samples.
 */
#include "CloudSeedModulatedAllpass.h"

#include "CloudSeedFastSin.h"

#include <algorithm>

namespace CloudSeed
{
ModulatedAllpass::ModulatedAllpass (juce::Random& phaseSource, int length)
    : buffer (static_cast<size_t> (length), 0.0),
      output (static_cast<size_t> (kMaxChunkSize), 0.0),
      bufferLength (length),
      writeIndex (length - 1)
{
    // ResetPhase also runs Update, so the taps and gains are set before the first block.
    ResetPhase (phaseSource);
}

void ModulatedAllpass::ResetPhase (juce::Random& phaseSource) noexcept
{
    phase = FastSin::DrawStartPhase (phaseSource);
    Update();
}

void ModulatedAllpass::Update() noexcept
{
    phase = FastSin::AdvancePhase (phase, modRate * kUpdatePeriod);

    // The clamp writes back into modAmount, so a sweep deeper than the delay stays reduced to
    // sampleDelay − 1 for later updates too.
    if (modAmount >= sampleDelay)
        modAmount = sampleDelay - 1;

    double d = modAmount * FastSin::Get (phase) + sampleDelay;

    if (d <= 0.0)
        d = 1.0;

    // At high sample rates a long stage delay plus its sweep could pass the buffer's end; the
    // second tap (one sample further) must still land inside it.
    d = std::min (d, static_cast<double> (bufferLength - 1));

    // For example, d = 10.3 gives delayA 10, delayB 11, gainA 0.7 and gainB 0.3: a linear blend of
    // two neighbouring taps.
    delayA = static_cast<int> (d);
    delayB = delayA + 1;
    gainA = 1.0 - (d - delayA);
    gainB = d - delayA;
    samplesSinceUpdate = 0;
}

void ModulatedAllpass::ProcessWithMod (const double* input, int numSamples) noexcept
{
    // Runs of samples between two updates share the read offsets, so within a run the reads
    // and the writes walk the buffer side by side, and only a run that meets the buffer's end
    // needs the wrapping per-sample indices.
    for (int start = 0; start < numSamples;)
    {
        // The test is ≥ rather than == because ProcessWithoutMod advances the counter without
        // updating, so it can arrive here past the period.
        if (samplesSinceUpdate >= kUpdatePeriod)
            Update();

        const int run = std::min (kUpdatePeriod - samplesSinceUpdate, numSamples - start);
        ProcessRun (input + start, output.data() + start, run);
        start += run;
    }
}

void ModulatedAllpass::ProcessRun (const double* input, double* out, int numSamples) noexcept
{
    int readA = writeIndex - delayA;

    // Update caps delayA at bufferLength − 1, so adding bufferLength once brings any negative
    // readA back into range.
    if (readA < 0)
        readA += bufferLength;

    const int readB = readA - 1; // delay B is always delay A + 1
    // The fast paths need readB not to have wrapped below zero, and need neither read nor write
    // pointer to cross the buffer's end within the run; otherwise the per-sample branch wraps each
    // index.
    const bool contiguous = readB >= 0 && readA + numSamples <= bufferLength && writeIndex + numSamples <= bufferLength;

    if (contiguous && interpolationEnabled)
    {
        const double* a = buffer.data() + readA;
        const double* b = buffer.data() + readB;
        double* w = buffer.data() + writeIndex;

        for (int i = 0; i < numSamples; ++i)
        {
            const double v = a[i] * gainA + b[i] * gainB;
            // The buffer keeps the input plus feedback times the delayed value, and the output
            // subtracts feedback times what was kept.
            const double u = feedback * v + input[i];
            w[i] = u;
            out[i] = v - feedback * u;
        }
    }
    else if (contiguous)
    {
        const double* a = buffer.data() + readA;
        double* w = buffer.data() + writeIndex;

        for (int i = 0; i < numSamples; ++i)
        {
            const double v = a[i];
            const double u = feedback * v + input[i];
            w[i] = u;
            out[i] = v - feedback * u;
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            // writeIndex + i can pass the end while writeIndex − delayA can fall below zero, so
            // both corrections are needed.
            int indexA = writeIndex + i - delayA;

            if (indexA >= bufferLength)
                indexA -= bufferLength;

            if (indexA < 0)
                indexA += bufferLength;

            double v = buffer[static_cast<size_t> (indexA)];

            if (interpolationEnabled)
            {
                int indexB = indexA - 1;

                if (indexB < 0)
                    indexB += bufferLength;

                v = v * gainA + buffer[static_cast<size_t> (indexB)] * gainB;
            }

            int indexW = writeIndex + i;

            if (indexW >= bufferLength)
                indexW -= bufferLength;

            const double u = feedback * v + input[i];
            buffer[static_cast<size_t> (indexW)] = u;
            out[i] = v - feedback * u;
        }
    }

    writeIndex += numSamples;

    if (writeIndex >= bufferLength)
        writeIndex -= bufferLength;

    samplesSinceUpdate += numSamples;
}

void ModulatedAllpass::ProcessWithoutMod (const double* input, int numSamples) noexcept
{
    // The fixed tap uses the integer sampleDelay, clamped into the buffer, with no interpolation;
    // phase and gains are left untouched.
    int readIndex = writeIndex - std::clamp (sampleDelay, 0, bufferLength);

    if (readIndex < 0)
        readIndex += bufferLength;

    for (int i = 0; i < numSamples; ++i)
    {
        const double v = buffer[static_cast<size_t> (readIndex)];
        const double u = feedback * v + input[i];
        buffer[static_cast<size_t> (writeIndex)] = u;
        output[static_cast<size_t> (i)] = v - feedback * u;

        if (++readIndex == bufferLength)
            readIndex = 0;

        if (++writeIndex == bufferLength)
            writeIndex = 0;
    }

    // Counting here keeps the update schedule going, so a return to ProcessWithMod updates at once
    // if the period has passed.
    samplesSinceUpdate += numSamples;
}

void ModulatedAllpass::ClearBuffers() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0);
    std::fill (output.begin(), output.end(), 0.0);
}
} // namespace CloudSeed
