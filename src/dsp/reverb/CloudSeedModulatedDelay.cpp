#include "CloudSeedModulatedDelay.h"

#include "CloudSeedFastSin.h"

#include <algorithm>

namespace CloudSeed
{
ModulatedDelay::ModulatedDelay (int length, int delay, juce::Random& phaseSource)
    : buffer (static_cast<size_t> (length), 0.0),
      output (static_cast<size_t> (kMaxChunkSize), 0.0),
      bufferLength (length),
      sampleDelay (delay)
{
    ResetPhase (phaseSource);
}

void ModulatedDelay::ResetPhase (juce::Random& phaseSource) noexcept
{
    phase = FastSin::DrawStartPhase (phaseSource);
    Update();
}

void ModulatedDelay::Update() noexcept
{
    phase = FastSin::AdvancePhase (phase, modRate * kUpdatePeriod);

    // Kept inside the buffer so a too long delay or a too deep sweep reads valid samples: the
    // second read position trails the first by one, and neither may meet the write position.
    const double d = std::clamp (sampleDelay + modAmount * FastSin::Get (phase), 0.0, static_cast<double> (bufferLength - 2));
    const int k = static_cast<int> (d);
    const double f = d - k;
    gainA = 1.0 - f;
    gainB = f;

    readIndexA = writeIndex - k;
    readIndexB = writeIndex - k - 1;

    if (readIndexA < 0)
        readIndexA += bufferLength;

    if (readIndexB < 0)
        readIndexB += bufferLength;

    samplesSinceUpdate = 0;
}

void ModulatedDelay::Process (const double* input, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        if (samplesSinceUpdate == kUpdatePeriod)
            Update();

        buffer[static_cast<size_t> (writeIndex)] = input[i];
        output[static_cast<size_t> (i)] = buffer[static_cast<size_t> (readIndexA)] * gainA
                                          + buffer[static_cast<size_t> (readIndexB)] * gainB;

        if (++writeIndex == bufferLength)
            writeIndex = 0;

        if (++readIndexA == bufferLength)
            readIndexA = 0;

        if (++readIndexB == bufferLength)
            readIndexB = 0;

        ++samplesSinceUpdate;
    }
}

void ModulatedDelay::ClearBuffers() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0);
    std::fill (output.begin(), output.end(), 0.0);
}
} // namespace CloudSeed
