// The plate reverb driven as the reverb module drives it: prepared at a host rate and block
// size with the module's fixed settings, then fed impulses, noise and silence.
#include "dsp/reverb/plate/MVerb.h"
#include "dsp/reverb/plate/Controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <type_traits>
#include <vector>

namespace
{
using velvra::MVerb;
namespace plate = velvra::plate;

struct Stereo
{
    std::vector<float> left, right;
};

// The plate is 5.76 MB: always on the heap.
std::unique_ptr<MVerb<float>> makePlate (double sampleRate, int blockSize, const plate::Controls& controls)
{
    auto reverb = std::make_unique<MVerb<float>>();
    plate::prepare (*reverb, sampleRate, blockSize, controls);
    return reverb;
}

Stereo impulse (size_t length)
{
    Stereo s { std::vector<float> (length, 0.0f), std::vector<float> (length, 0.0f) };
    s.left[0] = s.right[0] = 1.0f;
    return s;
}

Stereo noiseThenSilence (size_t noiseLength, size_t totalLength, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    Stereo s { std::vector<float> (totalLength, 0.0f), std::vector<float> (totalLength, 0.0f) };

    for (size_t i = 0; i < noiseLength; ++i)
    {
        s.left[i] = dist (rng);
        s.right[i] = dist (rng);
    }

    return s;
}

// Runs the plate in place over the signal in blocks; onBlock may change controls before each.
template <typename OnBlock>
Stereo render (MVerb<float>& reverb, Stereo signal, int blockSize, OnBlock onBlock)
{
    const auto total = signal.left.size();

    for (size_t start = 0; start < total; start += static_cast<size_t> (blockSize))
    {
        onBlock();
        const auto n = std::min (static_cast<size_t> (blockSize), total - start);
        float* channels[] { signal.left.data() + start, signal.right.data() + start };
        reverb.process (channels, channels, static_cast<int> (n));
    }

    return signal;
}

Stereo render (MVerb<float>& reverb, Stereo signal, int blockSize = 512)
{
    return render (reverb, std::move (signal), blockSize, [] {});
}

double energy (const Stereo& s, size_t from, size_t to)
{
    double sum = 0.0;

    for (size_t i = from; i < to; ++i)
        sum += double (s.left[i]) * s.left[i] + double (s.right[i]) * s.right[i];

    return sum;
}

// First sample at which either channel is audible at all (above -120 dBFS).
size_t onset (const Stereo& s)
{
    for (size_t i = 0; i < s.left.size(); ++i)
        if (std::abs (s.left[i]) > 1e-6f || std::abs (s.right[i]) > 1e-6f)
            return i;

    return s.left.size();
}

// Reverberation time (s) from the backward-integrated energy decay: the -5 to -35 dB span
// extrapolated to 60 dB.
double reverbTimeSeconds (const Stereo& s, double sampleRate)
{
    std::vector<double> remaining (s.left.size() + 1, 0.0);

    for (size_t i = s.left.size(); i-- > 0;)
        remaining[i] = remaining[i + 1] + double (s.left[i]) * s.left[i] + double (s.right[i]) * s.right[i];

    auto crossing = [&] (double dB)
    {
        const double level = remaining[0] * std::pow (10.0, dB / 10.0);
        const auto it = std::find_if (remaining.begin(), remaining.end(), [level] (double e) { return e < level; });
        return double (it - remaining.begin()) / sampleRate;
    };

    return 2.0 * (crossing (-35.0) - crossing (-5.0));
}

bool finiteAndNormal (const Stereo& s)
{
    auto ok = [] (float x) { return std::isfinite (x) && std::fpclassify (x) != FP_SUBNORMAL; };
    return std::all_of (s.left.begin(), s.left.end(), ok) && std::all_of (s.right.begin(), s.right.end(), ok);
}
} // namespace

TEST (PlateControls, MapUserControlsToPlateRanges)
{
    // Decay seconds -> normalised decay, and the tank's per-half-loop feedback it becomes.
    struct DecayCase { float seconds; double expected; };
    for (const auto& c : { DecayCase { 0.05f, 0.0 }, DecayCase { 0.1f, 0.0 }, DecayCase { 1.0f, 1.0 - 0.8619048 },
                           DecayCase { 10.0f, 1.0 - 0.08619048 }, DecayCase { 20.0f, 1.0 - 0.04309524 },
                           DecayCase { 1000.0f, 0.98 } })
    {
        EXPECT_NEAR (plate::decayFactor (c.seconds), c.expected, 1e-6) << c.seconds << " s";
    }
    EXPECT_NEAR (0.7995 * plate::decayFactor (0.1f) + 0.005, 0.005, 1e-9); // shortest tail

    // Damping -> tank low-pass cutoff in Hz (normalised x maps to x * 18400 + 100 Hz).
    struct DampingCase { float damping; double hz; };
    for (const auto& c : { DampingCase { 0.0f, 18408.0 }, DampingCase { 0.5f, 9714.0 }, DampingCase { 1.0f, 1020.0 } })
        EXPECT_NEAR (plate::dampingFactor (c.damping) * 18400.0 + 100.0, c.hz, 0.01) << c.damping;

    // Pre-delay knob ms -> pre-delay ms before the tank (normalised x means x * 200 ms).
    struct PreDelayCase { float knobMs; double ms; };
    for (const auto& c : { PreDelayCase { -5.0f, 0.0 }, PreDelayCase { 0.0f, 0.0 }, PreDelayCase { 75.0f, 100.0 },
                           PreDelayCase { 150.0f, 200.0 }, PreDelayCase { 400.0f, 200.0 } })
        EXPECT_NEAR (plate::preDelayFactor (c.knobMs) * 200.0, c.ms, 1e-3) << c.knobMs;
}

TEST (MVerbTail, ImpulseGivesFiniteDecayingStereoTail)
{
    constexpr double sr = 48000.0;
    auto reverb = makePlate (sr, 512, { 0.5f, 4.0f, 0.2f, 0.0f });
    const auto out = render (*reverb, impulse (size_t (6 * sr)));

    ASSERT_TRUE (finiteAndNormal (out));

    const auto second = [&] (double from, double to) { return energy (out, size_t (from * sr), size_t (to * sr)); };
    EXPECT_GT (second (0.1, 0.6), 1e-3);
    EXPECT_LT (second (5.0, 5.5), second (0.1, 0.6) * 1e-3); // falls by more than 30 dB

    // Two different channels, not one copied: the correlation of the tail is well below 1.
    double lr = 0.0, ll = 0.0, rr = 0.0;
    for (size_t i = size_t (0.1 * sr); i < size_t (1.0 * sr); ++i)
    {
        lr += double (out.left[i]) * out.right[i];
        ll += double (out.left[i]) * out.left[i];
        rr += double (out.right[i]) * out.right[i];
    }
    EXPECT_GT (ll, 0.0);
    EXPECT_GT (rr, 0.0);
    EXPECT_LT (std::abs (lr) / std::sqrt (ll * rr), 0.5);
}

TEST (MVerbTail, DecayTimeGrowsWithDecayControl)
{
    // Each longer setting rings measurably longer (the tank's feedback tops out at 0.8045,
    // so the growth flattens towards the long end, but it must not stall or reverse).
    constexpr double sr = 48000.0;
    double previous = 0.0;

    for (const float seconds : { 1.0f, 4.0f, 10.0f })
    {
        auto reverb = makePlate (sr, 512, { 1.0f, seconds, 0.0f, 0.0f });
        const auto out = render (*reverb, impulse (size_t (40 * sr)));
        const double rt = reverbTimeSeconds (out, sr);
        EXPECT_GT (rt, previous * 1.2) << seconds << " s";
        previous = rt;
    }
}

TEST (MVerbTail, SizeAndPreDelayPlaceEarlyReflectionsAndTank)
{
    constexpr double sr = 48000.0;
    const auto ms = [] (double t) { return size_t (t * sr / 1000.0); };

    // Size 0: only the early reflections with their direct terms, at once and gone after the
    // longer early line (89 ms) even with a long decay; the pre-delay does not hold them back.
    {
        auto reverb = makePlate (sr, 512, { 0.0f, 10.0f, 0.0f, 150.0f });
        const auto out = render (*reverb, impulse (ms (1000)));
        EXPECT_EQ (onset (out), 0u);
        EXPECT_LT (energy (out, ms (100), ms (1000)), 1e-12);
    }

    // Size 1: only the tank, behind the pre-delay (knob x 200/150 ms) and its own shortest
    // path (tens of ms), then ringing on.
    for (const float knobMs : { 0.0f, 75.0f, 150.0f })
    {
        auto reverb = makePlate (sr, 512, { 1.0f, 10.0f, 0.0f, knobMs });
        const auto out = render (*reverb, impulse (ms (2000)));
        const double preDelayMs = knobMs * 200.0 / 150.0;
        const double onsetMs = double (onset (out)) * 1000.0 / sr;
        EXPECT_GE (onsetMs, preDelayMs + 5.0) << knobMs;
        EXPECT_LE (onsetMs, preDelayMs + 30.0) << knobMs;
        EXPECT_GT (energy (out, ms (1500), ms (2000)), 1e-4) << knobMs;
    }
}

TEST (MVerbTail, DampingDarkensTheTail)
{
    constexpr double sr = 48000.0;

    // Share of the tail's energy in its sample-to-sample changes: a measure of brightness.
    auto brightness = [&] (float damping)
    {
        auto reverb = makePlate (sr, 512, { 1.0f, 4.0f, damping, 0.0f });
        const auto out = render (*reverb, impulse (size_t (1.5 * sr)));
        double total = 0.0, change = 0.0;
        for (size_t i = size_t (0.5 * sr); i < out.left.size(); ++i)
        {
            total += double (out.left[i]) * out.left[i];
            const double d = double (out.left[i]) - out.left[i - 1];
            change += d * d;
        }
        return change / total;
    };

    const double open = brightness (0.0f), damped = brightness (1.0f);
    EXPECT_LT (damped, open * 0.1);
}

TEST (MVerbSilence, SilenceInGivesSilenceOutOnceTheTailIsGone)
{
    constexpr double sr = 48000.0;
    auto reverb = makePlate (sr, 256, { 0.5f, 1.0f, 0.0f, 20.0f });
    const auto out = render (*reverb, noiseThenSilence (size_t (0.5 * sr), size_t (30 * sr), 7), 256);

    ASSERT_TRUE (finiteAndNormal (out));
    const auto lastSecond = out.left.size() - size_t (sr);
    float peak = 0.0f;
    for (size_t i = lastSecond; i < out.left.size(); ++i)
        peak = std::max ({ peak, std::abs (out.left[i]), std::abs (out.right[i]) });
    EXPECT_LT (peak, 1e-20f);
}

TEST (MVerbNumerics, FiniteAndNeverSubnormalAcrossRatesAndBlockSizes)
{
    // 22.05 kHz puts the fixed 16.7 kHz band limit and the open damping filter past Nyquist.
    for (const double sr : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const int blockSize : { 1, 64, 4096 })
        {
            // Controls jump to random settings at every block while noise and then silence
            // pass: every glide, control-rate update and line-length change is exercised.
            std::mt19937 rng (unsigned (sr) + unsigned (blockSize));
            std::uniform_real_distribution<float> unit (0.0f, 1.0f);
            auto reverb = makePlate (sr, blockSize, {});
            auto randomControls = [&]
            {
                plate::apply (*reverb, { unit (rng), 0.1f + 19.9f * unit (rng), unit (rng), 150.0f * unit (rng) });
            };

            const auto out = render (*reverb, noiseThenSilence (size_t (0.3 * sr), size_t (1.5 * sr), 3), blockSize,
                                     randomControls);
            EXPECT_TRUE (finiteAndNormal (out)) << sr << " Hz, block " << blockSize;
            EXPECT_GT (energy (out, size_t (1.0 * sr), out.left.size()), 0.0) << sr << " Hz, block " << blockSize;
        }
    }
}

TEST (MVerbValue, PlainValueTypeWithDeterministicReset)
{
    // All memory is inside the object: 15 lines of 96000 floats and a few hundred bytes of state.
    static_assert (std::is_trivially_copyable_v<MVerb<float>>);
    constexpr size_t lineBytes = 15u * 96000u * sizeof (float);
    EXPECT_GE (sizeof (MVerb<float>), lineBytes);
    EXPECT_LT (sizeof (MVerb<float>), lineBytes + 1024u);

    constexpr double sr = 44100.0;
    const auto noise = noiseThenSilence (size_t (0.5 * sr), size_t (1.0 * sr), 11);

    // Reference: prepared, settled, reset, then the noise.
    auto reverb = makePlate (sr, 128, { 0.6f, 6.0f, 0.3f, 40.0f });
    render (*reverb, noiseThenSilence (0, 4096, 0), 128);
    auto copy = std::make_unique<MVerb<float>> (*reverb);
    reverb->reset();
    const auto reference = render (*reverb, noise, 128);

    // After a loud history and a reset, the same noise gives the same samples, bit for bit:
    // nothing of the old tail survives the reset.
    render (*reverb, noiseThenSilence (size_t (0.5 * sr), size_t (0.6 * sr), 5), 128);
    reverb->reset();
    const auto again = render (*reverb, noise, 128);
    EXPECT_EQ (again.left, reference.left);
    EXPECT_EQ (again.right, reference.right);

    // A copy is an independent plate in the same state.
    copy->reset();
    const auto fromCopy = render (*copy, noise, 128);
    EXPECT_EQ (fromCopy.left, reference.left);
    EXPECT_EQ (fromCopy.right, reference.right);
}
