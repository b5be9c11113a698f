#include "ModulatedAllpass.h"

#include "FastSin.h"
#include "RunTaps.h"

#include "dsp/common/WideVectors.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>

namespace CloudSeed
{
ModulatedAllpass::ModulatedAllpass (juce::Random& phaseSource, int length)
    : buffer (static_cast<size_t> (length), 0.0),
      output (static_cast<size_t> (kMaxChunkSize), 0.0),
      bufferLength (length),
      writeIndex (length - 1)
{
    ResetPhase (phaseSource);
}

void ModulatedAllpass::ResetPhase (juce::Random& phaseSource) noexcept
{
    phase = FastSin::DrawStartPhase (phaseSource);
    Update();
}

namespace
{
    // The read taps of one run: delay A in samples (delay B is one further) and the two gains.
    struct Taps
    {
        int delayA;
        double gainA, gainB;
    };

    // The swept delay at a phase, kept inside a buffer of bufferLength samples.
    // At high sample rates a long stage delay plus its sweep could pass the buffer's end;
    // the second tap (one sample further) must still land inside it.
    double SweptDelay (double sine, double modAmount, double sampleDelay, double longest) noexcept
    {
        double d = modAmount * sine + sampleDelay;

        if (d <= 0.0)
            d = 1.0;

        return std::min (d, longest);
    }

    Taps TapsAt (double phase, double modAmount, int sampleDelay, int bufferLength) noexcept
    {
        const double d = SweptDelay (FastSin::Get (phase), modAmount, sampleDelay, bufferLength - 1);
        const int delayA = static_cast<int> (d);
        return { delayA, 1.0 - (d - delayA), d - delayA };
    }

    // The stage's arithmetic over numSamples samples with fixed taps, writing from `write` on,
    // with every index wrapped: valid wherever the run lies in the buffer.
    void RunWrapped (double* buffer, int bufferLength, int write, const Taps& taps, bool interpolate, double g,
                     const double* x, double* y, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            int indexA = write + i - taps.delayA;

            if (indexA >= bufferLength)
                indexA -= bufferLength;

            if (indexA < 0)
                indexA += bufferLength;

            double v = buffer[indexA];

            if (interpolate)
            {
                int indexB = indexA - 1;

                if (indexB < 0)
                    indexB += bufferLength;

                v = v * taps.gainA + buffer[indexB] * taps.gainB;
            }

            int indexW = write + i;

            if (indexW >= bufferLength)
                indexW -= bufferLength;

            const double u = g * v + x[i];
            buffer[indexW] = u;
            y[i] = v - g * u;
        }
    }

    // One whole run whose reads (a[-1] to a[7] when interpolating) lie apart from its writes
    // (w[0] to w[7]), from its input and from its output, so the compiler may take several
    // samples at once; the arithmetic is that of RunWrapped.
    template <bool Interpolate>
    void RunInPlace (const double* a, double* w, const double* x, double* y, double gainA, double gainB, double g) noexcept
    {
        using namespace velvra::wide;
        const auto ga = VELVRA_SPLAT_FOUR (gainA), gb = VELVRA_SPLAT_FOUR (gainB), gg = VELVRA_SPLAT_FOUR (g);

        for (int i = 0; i < 8; i += 4)
        {
            const FourDoubles v = Interpolate ? VELVRA_LOAD_FOUR (a + i) * ga + VELVRA_LOAD_FOUR (a + i - 1) * gb : VELVRA_LOAD_FOUR (a + i);
            const FourDoubles u = gg * v + VELVRA_LOAD_FOUR (x + i);
            VELVRA_STORE_FOUR (w + i, u);
            VELVRA_STORE_FOUR (y + i, v - gg * u);
        }
    }

    bool Apart (const double* a, int aLength, const double* b, int bLength) noexcept
    {
        return a + aLength <= b || b + bLength <= a;
    }
} // namespace

void ModulatedAllpass::Update() noexcept
{
    phase = FastSin::AdvancePhase (phase, modRate * kUpdatePeriod);

    if (modAmount >= sampleDelay)
        modAmount = sampleDelay - 1;

    const auto taps = TapsAt (phase, modAmount, sampleDelay, bufferLength);
    delayA = taps.delayA;
    gainA = taps.gainA;
    gainB = taps.gainB;
    samplesSinceUpdate = 0;
}

void ModulatedAllpass::ProcessWithMod (const double* input, int numSamples) noexcept
{
    ProcessWithMod (input, output.data(), numSamples);
}

void ModulatedAllpass::ProcessWithMod (const double* input, double* out, int numSamples) noexcept
{
    static_assert (kUpdatePeriod == 8);
    int start = 0;

    // A run begun in the previous chunk is finished with the taps it began with.
    if (samplesSinceUpdate < kUpdatePeriod)
    {
        start = std::min (kUpdatePeriod - samplesSinceUpdate, numSamples);
        RunWrapped (buffer.data(), bufferLength, writeIndex, { delayA, gainA, gainB }, interpolationEnabled, feedback, input, out, start);
        AdvanceWrite (start);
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
        RunWrapped (buffer.data(), bufferLength, writeIndex, { delayA, gainA, gainB }, interpolationEnabled, feedback, input + start,
                    out + start, numSamples - start);
        AdvanceWrite (numSamples - start);
    }
}

// Runs of kUpdatePeriod samples, each after an update, as Update and RunWrapped would do them.
// The taps of every run come first, each step in its own loop over the runs (the phase walk is
// the only chain from run to run, so the other loops take several runs at once), then the runs.
// Within a run the reads and the writes walk the buffer side by side: a run clear of the
// buffer's end (and of its own writes) takes the straight path.
VELVRA_WIDE_VECTORS void ModulatedAllpass::ProcessWholeRuns (const double* input, double* out, int runs) noexcept
{
    if (modAmount >= sampleDelay)
        modAmount = sampleDelay - 1;

    constexpr int kPrefetchRuns = 12;
    static_assert (RunTaps::kRunLength == kUpdatePeriod);
    jassert (runs <= RunTaps::kMaxRuns);

    const double amount = modAmount;
    const double base = sampleDelay;
    const double longestDelay = bufferLength - 1;
    RunTaps taps;
    taps.Compute (phase, modRate * kUpdatePeriod, runs, bufferLength,
                  [=] (double sine) { return SweptDelay (sine, amount, base, longestDelay); });
    // A run's reads stay clear of its own writes when every delay is at least a run long and
    // leaves a run of room before the writes come round again.
    const int numSamples = runs * kUpdatePeriod;
    const int length = bufferLength;
    const bool apart = taps.shortest > kUpdatePeriod && taps.longest < length - kUpdatePeriod
                       && Apart (input, numSamples, out, numSamples) && Apart (input, numSamples, buffer.data(), length);
    const double g = feedback;
    double* buf = buffer.data();
    int write = writeIndex;

    for (int r = 0; r < runs; ++r)
    {
        const auto k = static_cast<size_t> (r);
        const double* x = input + r * kUpdatePeriod;
        double* y = out + r * kUpdatePeriod;
        int readA = write - taps.delays[k];

        // The stages' memories together outgrow the processor's caches and their many streams
        // are more than its own prefetching follows: ask for the lines a later run will read
        // and write while this one works.
        if (r + kPrefetchRuns < runs)
        {
            int ahead = write + kPrefetchRuns * kUpdatePeriod;
            if (ahead >= length)
                ahead -= length;
            int aheadRead = ahead - taps.delays[k + kPrefetchRuns] - 1;
            if (aheadRead < 0)
                aheadRead += length;
            __builtin_prefetch (buf + aheadRead);
            __builtin_prefetch (buf + ahead, 1);
        }

        if (readA < 0)
            readA += length;

        if (apart && readA >= 1 && readA <= length - kUpdatePeriod && write <= length - kUpdatePeriod)
        {
            if (interpolationEnabled)
                RunInPlace<true> (buf + readA, buf + write, x, y, taps.gainsA[k], taps.gainsB[k], g);
            else
                RunInPlace<false> (buf + readA, buf + write, x, y, taps.gainsA[k], taps.gainsB[k], g);
        }
        else
        {
            RunWrapped (buf, length, write, { taps.delays[k], taps.gainsA[k], taps.gainsB[k] }, interpolationEnabled, g, x, y, kUpdatePeriod);
        }

        write += kUpdatePeriod;

        if (write >= length)
            write -= length;
    }

    const auto last = static_cast<size_t> (runs - 1);
    writeIndex = write;
    delayA = taps.delays[last];
    gainA = taps.gainsA[last];
    gainB = taps.gainsB[last];
    samplesSinceUpdate = kUpdatePeriod;
}

void ModulatedAllpass::AdvanceWrite (int numSamples) noexcept
{
    writeIndex += numSamples;

    if (writeIndex >= bufferLength)
        writeIndex -= bufferLength;

    samplesSinceUpdate += numSamples;
}

void ModulatedAllpass::ProcessWithoutMod (const double* input, int numSamples) noexcept
{
    ProcessWithoutMod (input, output.data(), numSamples);
}

void ModulatedAllpass::ProcessWithoutMod (const double* input, double* out, int numSamples) noexcept
{
    int readIndex = writeIndex - std::clamp (sampleDelay, 0, bufferLength);

    if (readIndex < 0)
        readIndex += bufferLength;

    for (int i = 0; i < numSamples; ++i)
    {
        const double v = buffer[static_cast<size_t> (readIndex)];
        const double u = feedback * v + input[i];
        buffer[static_cast<size_t> (writeIndex)] = u;
        out[i] = v - feedback * u;

        if (++readIndex == bufferLength)
            readIndex = 0;

        if (++writeIndex == bufferLength)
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
