#include "CloudSeedModulatedAllpass.h"

#include "CloudSeedFastSin.h"

#include <algorithm>

namespace CloudSeed
{
ModulatedAllpass::ModulatedAllpass (juce::Random& phaseSource)
    : buffer (static_cast<size_t> (kBufferLength), 0.0),
      output (static_cast<size_t> (kMaxChunkSize), 0.0)
{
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

    if (modAmount >= sampleDelay)
        modAmount = sampleDelay - 1;

    double d = modAmount * FastSin::Get (phase) + sampleDelay;

    if (d <= 0.0)
        d = 1.0;

    // At high sample rates a long stage delay plus its sweep could pass the buffer's end; the
    // second tap (one sample further) must still land inside it.
    d = std::min (d, static_cast<double> (kBufferLength - 1));

    delayA = static_cast<int> (d);
    delayB = delayA + 1;
    gainA = 1.0 - (d - delayA);
    gainB = d - delayA;
    samplesSinceUpdate = 0;
}

void ModulatedAllpass::ProcessWithMod (const double* input, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        if (samplesSinceUpdate >= kUpdatePeriod)
            Update();

        int indexA = writeIndex - delayA;

        if (indexA < 0)
            indexA += kBufferLength;

        double v = buffer[static_cast<size_t> (indexA)];

        if (interpolationEnabled)
        {
            int indexB = writeIndex - delayB;

            if (indexB < 0)
                indexB += kBufferLength;

            v = v * gainA + buffer[static_cast<size_t> (indexB)] * gainB;
        }

        const double u = feedback * v + input[i];
        buffer[static_cast<size_t> (writeIndex)] = u;
        output[static_cast<size_t> (i)] = v - feedback * u;

        if (++writeIndex == kBufferLength)
            writeIndex = 0;

        ++samplesSinceUpdate;
    }
}

void ModulatedAllpass::ProcessWithoutMod (const double* input, int numSamples) noexcept
{
    int readIndex = writeIndex - std::clamp (sampleDelay, 0, kBufferLength);

    if (readIndex < 0)
        readIndex += kBufferLength;

    for (int i = 0; i < numSamples; ++i)
    {
        const double v = buffer[static_cast<size_t> (readIndex)];
        const double u = feedback * v + input[i];
        buffer[static_cast<size_t> (writeIndex)] = u;
        output[static_cast<size_t> (i)] = v - feedback * u;

        if (++readIndex == kBufferLength)
            readIndex = 0;

        if (++writeIndex == kBufferLength)
            writeIndex = 0;
    }

    samplesSinceUpdate += numSamples;
}

void ModulatedAllpass::ClearBuffers() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0);
    std::fill (output.begin(), output.end(), 0.0);
}
} // namespace CloudSeed
