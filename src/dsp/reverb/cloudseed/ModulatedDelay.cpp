#include "ModulatedDelay.h"

#include "FastSin.h"
#include "RunTaps.h"

#include "dsp/common/WideVectors.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>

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

namespace
{
    // The read taps of one run: the whole delay in samples (the second tap is one further)
    // and the two gains.
    struct Taps
    {
        int delay;
        double gainA, gainB;
    };

    // Kept inside the buffer so a too long delay or a too deep sweep reads valid samples: the
    // second read position trails the first by one, and neither may meet the write position.
    double SweptDelay (double sine, double modAmount, double sampleDelay, double longest) noexcept
    {
        return std::clamp (sampleDelay + modAmount * sine, 0.0, longest);
    }

    Taps TapsAt (double phase, double modAmount, int sampleDelay, int bufferLength) noexcept
    {
        const double d = SweptDelay (FastSin::Get (phase), modAmount, sampleDelay, bufferLength - 2);
        const int k = static_cast<int> (d);
        const double f = d - k;
        return { k, 1.0 - f, f };
    }

    // One whole run whose reads (a[0..7], b = a - 1) lie apart from its writes (w[0..7]),
    // from its input and from its output: the arithmetic of the per-sample path, free to take
    // several samples at once.
    void RunInPlace (const double* a, double* w, const double* x, double* y, double gainA, double gainB) noexcept
    {
        using namespace velvra::wide;
        const auto ga = VELVRA_SPLAT_FOUR (gainA), gb = VELVRA_SPLAT_FOUR (gainB);

        for (int i = 0; i < 8; i += 4)
        {
            const FourDoubles in = VELVRA_LOAD_FOUR (x + i);
            const FourDoubles out = VELVRA_LOAD_FOUR (a + i) * ga + VELVRA_LOAD_FOUR (a + i - 1) * gb;
            VELVRA_STORE_FOUR (w + i, in);
            VELVRA_STORE_FOUR (y + i, out);
        }
    }

    bool Apart (const double* a, int aLength, const double* b, int bLength) noexcept
    {
        return a + aLength <= b || b + bLength <= a;
    }
} // namespace

void ModulatedDelay::Update() noexcept
{
    phase = FastSin::AdvancePhase (phase, modRate * kUpdatePeriod);
    const auto taps = TapsAt (phase, modAmount, sampleDelay, bufferLength);
    gainA = taps.gainA;
    gainB = taps.gainB;
    SetReadIndices (taps.delay);
    samplesSinceUpdate = 0;
}

void ModulatedDelay::SetReadIndices (int delay) noexcept
{
    readIndexA = writeIndex - delay;
    readIndexB = writeIndex - delay - 1;

    if (readIndexA < 0)
        readIndexA += bufferLength;

    if (readIndexB < 0)
        readIndexB += bufferLength;
}

void ModulatedDelay::Process (const double* input, int numSamples) noexcept
{
    Process (input, output.data(), numSamples);
}

void ModulatedDelay::Process (const double* input, double* out, int numSamples) noexcept
{
    int start = 0;

    // A run begun in the previous chunk is finished with the taps it began with.
    if (samplesSinceUpdate < kUpdatePeriod)
    {
        start = std::min (kUpdatePeriod - samplesSinceUpdate, numSamples);
        RunWrapped (input, out, start);
    }

    const int wholeRuns = (numSamples - start) / kUpdatePeriod;

    if (wholeRuns > 0)
    {
        ProcessWholeRuns (input + start, out + start, wholeRuns);
        start += wholeRuns * kUpdatePeriod;
    }

    // The chunk ends inside a run: it begins here with an update, the next chunk finishes it.
    if (start < numSamples)
    {
        Update();
        RunWrapped (input + start, out + start, numSamples - start);
    }
}

// Each sample is written before it is read, every index wrapped: valid wherever the run lies.
void ModulatedDelay::RunWrapped (const double* input, double* out, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        buffer[static_cast<size_t> (Wrap (writeIndex + i))] = input[i];
        out[i] = buffer[static_cast<size_t> (Wrap (readIndexA + i))] * gainA + buffer[static_cast<size_t> (Wrap (readIndexB + i))] * gainB;
    }

    writeIndex = Wrap (writeIndex + numSamples);
    readIndexA = Wrap (readIndexA + numSamples);
    readIndexB = Wrap (readIndexB + numSamples);
    samplesSinceUpdate += numSamples;
}

// Runs of kUpdatePeriod samples, each after an update, as Update and RunWrapped would do them:
// the taps of every run first, each step in its own loop over the runs (the phase walk is the
// only chain from run to run, so the other loops take several runs at once), then the runs. A
// run clear of the buffer's end (and of its own writes) takes the straight path.
VELVRA_WIDE_VECTORS void ModulatedDelay::ProcessWholeRuns (const double* input, double* out, int runs) noexcept
{
    static_assert (RunTaps::kRunLength == kUpdatePeriod);
    jassert (runs <= RunTaps::kMaxRuns);

    const double amount = modAmount;
    const double base = sampleDelay;
    const double longestDelay = bufferLength - 2;
    RunTaps taps;
    taps.Compute (phase, modRate * kUpdatePeriod, runs, bufferLength,
                  [=] (double sine) { return SweptDelay (sine, amount, base, longestDelay); });
    // The reads stay clear of the run's own writes when every delay is at least a run long
    // and leaves a run of room before the writes come round again.
    const int numSamples = runs * kUpdatePeriod;
    const int length = bufferLength;
    const bool apart = taps.shortest >= kUpdatePeriod && taps.longest < length - kUpdatePeriod
                       && Apart (input, numSamples, out, numSamples) && Apart (input, numSamples, buffer.data(), length);
    double* buf = buffer.data();
    int write = writeIndex;

    for (int r = 0; r < runs; ++r)
    {
        const auto k = static_cast<size_t> (r);
        const double gA = taps.gainsA[k], gB = taps.gainsB[k];
        const double* x = input + r * kUpdatePeriod;
        double* y = out + r * kUpdatePeriod;
        int readA = write - taps.delays[k];

        if (readA < 0)
            readA += length;

        if (apart && readA >= 1 && readA <= length - kUpdatePeriod && write <= length - kUpdatePeriod)
        {
            RunInPlace (buf + readA, buf + write, x, y, gA, gB);
        }
        else
        {
            for (int i = 0; i < kUpdatePeriod; ++i)
            {
                buf[Wrap (write + i)] = x[i];
                const int a = Wrap (readA + i);
                y[i] = buf[a] * gA + buf[a == 0 ? length - 1 : a - 1] * gB;
            }
        }

        write = Wrap (write + kUpdatePeriod);
    }

    const auto last = static_cast<size_t> (runs - 1);
    gainA = taps.gainsA[last];
    gainB = taps.gainsB[last];
    writeIndex = write;
    SetReadIndices (taps.delays[last]);
    samplesSinceUpdate = kUpdatePeriod;
}

void ModulatedDelay::ClearBuffers() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0);
    std::fill (output.begin(), output.end(), 0.0);
}
} // namespace CloudSeed
