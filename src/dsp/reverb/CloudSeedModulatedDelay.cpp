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
    // Between two updates the read positions move with the write position, so a run that
    // stays clear of the buffer's end reads and writes plain consecutive samples.
    for (int start = 0; start < numSamples;)
    {
        if (samplesSinceUpdate == kUpdatePeriod)
            Update();

        const int run = std::min (kUpdatePeriod - samplesSinceUpdate, numSamples - start);
        const double* x = input + start;
        double* y = output.data() + start;

        if (writeIndex + run <= bufferLength && readIndexA + run <= bufferLength && readIndexB + run <= bufferLength)
        {
            double* w = buffer.data() + writeIndex;
            const double* a = buffer.data() + readIndexA;
            const double* b = buffer.data() + readIndexB;

            for (int i = 0; i < run; ++i)
            {
                w[i] = x[i];
                y[i] = a[i] * gainA + b[i] * gainB;
            }
        }
        else
        {
            for (int i = 0; i < run; ++i)
            {
                buffer[static_cast<size_t> (Wrap (writeIndex + i))] = x[i];
                y[i] = buffer[static_cast<size_t> (Wrap (readIndexA + i))] * gainA
                       + buffer[static_cast<size_t> (Wrap (readIndexB + i))] * gainB;
            }
        }

        writeIndex = Wrap (writeIndex + run);
        readIndexA = Wrap (readIndexA + run);
        readIndexB = Wrap (readIndexB + run);
        samplesSinceUpdate += run;
        start += run;
    }
}

void ModulatedDelay::ClearBuffers() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0);
    std::fill (output.begin(), output.end(), 0.0);
}
} // namespace CloudSeed
