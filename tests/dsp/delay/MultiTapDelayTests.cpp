// Multi-tap delay: echo times to the sample (free, synced, clamped), placement of the taps per
// mode (pans, the hidden SINGLE tap, ping-pong feeding and alternation), level in dB with its
// mute threshold, the decay per repeat and the bounded loop at full feedback, 50 ms glides of
// the delay time, lines kept across mode switches and same-size preparations, the separate
// rendering with motion, numerical hygiene and allocation-free processing.
#include "dsp/delay/MultiTapDelay.h"
#include "dsp/motion/StereoRotator.h"
#include "processor/PluginProcessor.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace
{
using velvra::MultiTapDelay;
using velvra::StereoRotator;

constexpr double kPi = juce::MathConstants<double>::pi;

// Pan gains of the equal-power law for a position p in [-1, 1].
double leftGain (double p) { return std::cos ((p + 1.0) * kPi / 4.0); }

// First sample of a unit impulse through the tap's low-pass at its cutoff (the high-pass passes
// the first sample unchanged).
double lowPassFirstSample (double cutoffHz, double sampleRate) { return 1.0 - std::exp (-2.0 * kPi * cutoffHz / sampleRate); }

struct DelayRig
{
    explicit DelayRig (double rate = 48000.0) : sampleRate (rate)
    {
        delay.bind (proc.parameterTree);
        // A quiet starting point: free 100 ms on tap 1, tap 2 muted, no feedback, Digital,
        // width 0 (taps centred, widener off), DUAL.
        set ("delay_mode", MultiTapDelay::dual);
        set ("macro_width", 0.0f);
        set ("delay_style", 0.0f);
        set ("delay_style_2", 0.0f);
        set ("delay_saturation", 0.0f);
        for (const auto* tap : { "tap1", "tap2" })
        {
            set (tap, "_sync", 0.0f);
            set (tap, "_time_ms", 100.0f);
            set (tap, "_feedback", 0.0f);
            set (tap, "_hpf", 20.0f);
            set (tap, "_lpf", 20000.0f);
            set (tap, "_level", 0.0f);
        }
        set ("tap2_level", -24.0f);
    }

    // Tests prepare after their settings, so the first delay times start without a glide.
    void prepare() { delay.prepare (sampleRate); }

    void set (const char* id, float value) { *proc.parameterTree.getRawParameterValue (id) = value; }
    void set (const char* tap, const char* suffix, float value) { set ((juce::String (tap) + suffix).toRawUTF8(), value); }

    // Runs the buffer through the delay in place, block by block, from `start` on.
    void process (juce::AudioBuffer<float>& buffer, int blockSize = 512, int start = 0, int end = -1)
    {
        end = end < 0 ? buffer.getNumSamples() : end;
        for (int pos = start; pos < end; pos += blockSize)
        {
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, pos, std::min (blockSize, end - pos));
            delay.process (block);
        }
    }

    static juce::AudioBuffer<float> impulse (int numSamples, int at = 0)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        buffer.setSample (0, at, 1.0f);
        buffer.setSample (1, at, 1.0f);
        return buffer;
    }

    double sampleRate;
    MoravelAudioProcessor proc;
    MultiTapDelay delay;
};

int argMaxAbs (const juce::AudioBuffer<float>& b, int channel, int from, int to)
{
    const auto* p = b.getReadPointer (channel);
    return static_cast<int> (std::max_element (p + from, p + to, [] (float a, float c) { return std::abs (a) < std::abs (c); }) - p);
}

// First sample at or after `from` whose magnitude exceeds the threshold; -1 when none.
int onset (const juce::AudioBuffer<float>& b, int channel, int from, float threshold = 1.0e-3f)
{
    for (int i = from; i < b.getNumSamples(); ++i)
        if (std::abs (b.getSample (channel, i)) > threshold)
            return i;
    return -1;
}

double energy (const juce::AudioBuffer<float>& b, int channel, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += double (b.getSample (channel, i)) * b.getSample (channel, i);
    return sum;
}

double rms (const juce::AudioBuffer<float>& b, int channel, int from, int to)
{
    return std::sqrt (energy (b, channel, from, to) / (to - from));
}

//==============================================================================
struct EchoTimeCase
{
    const char* name;
    double sampleRate;
    bool sync;
    float timeMs;
    double bpm;
    int division;
    int modifier; // 0 Dot, 1 Note, 2 Trip
};

TEST (MultiTapDelay, ImpulseEchoesAtTheFreeOrSyncedTimeToTheSample)
{
    const double beats[] { 0.0625, 0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0 };
    const double factors[] { 1.5, 1.0, 2.0 / 3.0 };

    const EchoTimeCase cases[] {
        { "free 100 ms", 48000.0, false, 100.0f, 120.0, 3, 1 },
        { "free 250 ms at 44.1 kHz", 44100.0, false, 250.0f, 120.0, 3, 1 },
        { "120 BPM 1/8 Note", 48000.0, true, 999.0f, 120.0, 3, 1 },
        { "120 BPM 1/8 Dot", 48000.0, true, 999.0f, 120.0, 3, 0 },
        { "120 BPM 1/8 Trip", 48000.0, true, 999.0f, 120.0, 3, 2 },
        { "90 BPM 1/4 Note at 44.1 kHz", 44100.0, true, 999.0f, 90.0, 4, 1 },
        { "60 BPM 4/1 clamped to 5 s", 48000.0, true, 999.0f, 60.0, 8, 1 },
        { "tempo 0 falls back to the ms time", 48000.0, true, 300.0f, 0.0, 3, 1 },
        { "0 ms raised to one sample", 48000.0, false, 0.0f, 120.0, 3, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DelayRig rig (c.sampleRate);
        rig.set ("tap1_sync", c.sync ? 1.0f : 0.0f);
        rig.set ("tap1_time_ms", c.timeMs);
        rig.set ("tap1_division", float (c.division));
        rig.set ("tap1_division_modifier", float (c.modifier));
        rig.delay.setTempo (c.bpm);
        rig.prepare();

        double ms = c.sync && c.bpm > 0.0 ? 60000.0 / c.bpm * beats[c.division] * factors[c.modifier] : c.timeMs;
        ms = std::clamp (ms, 1000.0 / c.sampleRate, 5000.0);
        const int expected = int (std::lround (ms * c.sampleRate / 1000.0));

        auto buffer = DelayRig::impulse (expected + 200);
        rig.process (buffer);

        EXPECT_EQ (argMaxAbs (buffer, 0, 0, buffer.getNumSamples()), expected);
        EXPECT_EQ (onset (buffer, 0, 0), expected);
        // Centred at full level; synced times rounded to float may leave a few thousandths of a
        // sample, which moves that much of the impulse to the next sample.
        EXPECT_NEAR (buffer.getSample (0, expected), leftGain (0.0) * lowPassFirstSample (20000.0, c.sampleRate), 1.0e-2);
    }
}

//==============================================================================
struct Echo
{
    int at;             // first sample of the echo
    double leftShare;   // energy share of the left channel: panL²
    double firstSample; // expected left-channel value at `at`, or < 0 to skip
};

struct PlacementCase
{
    const char* name;
    int mode;
    float width; // macro_width, 0..100
    float time1, time2, feedback, tap2Level;
    std::vector<Echo> echoes;
};

TEST (MultiTapDelay, ModesPlaceAndFeedTheTapsAsDescribed)
{
    const double c20k = lowPassFirstSample (20000.0, 48000.0);
    const auto share = [] (double p) { return leftGain (p) * leftGain (p); };
    const auto tap2Onset = [] (double delaySamples) { return int (std::floor (delaySamples + 0.00035 * 48000.0)); };
    const double stretch = 1.0 + 0.5 * 0.67; // ping-pong tap 2 at width 67

    const PlacementCase cases[] {
        // Width 0: tap 1 alone in the centre at full level; the hidden tap is silent (it would
        // double the first sample).
        { "SINGLE width 0", MultiTapDelay::single, 0.0f, 100.0f, 300.0f, 0.0f, 0.0f,
          { { 4800, 0.5, leftGain (0.0) * c20k } } },
        // Width 100: the hidden tap 25 ms later at +0.3 with tap 1's level (its own is muted)
        // while its own 300 ms time is ignored.
        { "SINGLE width 100", MultiTapDelay::single, 100.0f, 100.0f, 300.0f, 0.0f, -24.0f,
          { { 4800, share (-0.3), 0.7 * leftGain (-0.3) * c20k }, { 4800 + 1200, share (0.3), 0.7 * leftGain (0.3) * c20k } } },
        { "DUAL width 67 hard left and right", MultiTapDelay::dual, 67.0f, 100.0f, 300.0f, 0.0f, 0.0f,
          { { 4800, 1.0, -1.0 }, { tap2Onset (14400.0), 0.0, -1.0 } } },
        { "DUAL width 33.5 half way", MultiTapDelay::dual, 33.5f, 100.0f, 300.0f, 0.0f, 0.0f,
          { { 4800, share (-0.5), -1.0 }, { tap2Onset (14400.0), share (0.5), -1.0 } } },
        // Tap 2 longer: tap 1 takes the input, then the echoes alternate sides, each line fed by
        // the other's feedback one sample later.
        { "PING PONG tap 2 longer", MultiTapDelay::pingPong, 67.0f, 100.0f, 200.0f, 0.5f, 0.0f,
          { { 4800, 1.0, -1.0 },
            { 4801 + tap2Onset (200.0 * stretch * 48.0), 0.0, -1.0 },
            { 4801 + tap2Onset (200.0 * stretch * 48.0) + 1 + 4800, 1.0, -1.0 } } },
        { "PING PONG tap 2 shorter", MultiTapDelay::pingPong, 67.0f, 300.0f, 100.0f, 0.5f, 0.0f,
          { { tap2Onset (100.0 * stretch * 48.0), 0.0, -1.0 },
            { tap2Onset (100.0 * stretch * 48.0) + 1 + 14400, 1.0, -1.0 },
            { 2 * tap2Onset (100.0 * stretch * 48.0) + 2 + 14400, 0.0, -1.0 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DelayRig rig;
        rig.set ("delay_mode", float (c.mode));
        rig.set ("macro_width", c.width);
        rig.set ("tap1_time_ms", c.time1);
        rig.set ("tap2_time_ms", c.time2);
        rig.set ("tap1_feedback", c.feedback);
        rig.set ("tap2_feedback", c.feedback);
        rig.set ("tap2_level", c.tap2Level);
        rig.prepare();

        auto buffer = DelayRig::impulse (c.echoes.back().at + 400);
        rig.process (buffer);

        for (const auto& echo : c.echoes)
        {
            SCOPED_TRACE (echo.at);
            const auto peak = std::max (buffer.getMagnitude (0, echo.at, 60), buffer.getMagnitude (1, echo.at, 60));
            const auto before = std::max (buffer.getMagnitude (0, echo.at - 50, 50), buffer.getMagnitude (1, echo.at - 50, 50));
            const auto first = std::max (std::abs (buffer.getSample (0, echo.at)), std::abs (buffer.getSample (1, echo.at)));
            // Starts exactly here: quiet before (up to the previous echo's fading filter tail),
            // sounding on this sample (a decorrelated tap 2 starts softly, near 1e-3 of its peak).
            EXPECT_LT (before, 1.0e-3f * peak);
            EXPECT_GT (first, 10.0f * before);

            const double left = energy (buffer, 0, echo.at, echo.at + 60);
            const double right = energy (buffer, 1, echo.at, echo.at + 60);
            EXPECT_NEAR (left / (left + right), echo.leftShare, 1.0e-3);
            if (echo.firstSample >= 0.0)
            {
                EXPECT_NEAR (buffer.getSample (0, echo.at), echo.firstSample, 1.0e-4);
            }
        }
    }
}

struct FeedingCase
{
    const char* name;
    float time1, time2;
    int tap1Onset, tap2Onset;
};

TEST (MultiTapDelay, RenderTapsSeparatelyKeepsEachTapInItsOwnBuffer)
{
    // Width 0: no ping-pong stretch. Tap 2 reads 0.35 ms (16.8 samples) later than its time;
    // the fed line hears the feeding line's feedback one sample after that line's echo.
    const FeedingCase cases[] {
        { "tap 2 longer: tap 1 takes the input", 100.0f, 200.0f, 4800, 4801 + 9616 },
        { "tap 2 shorter: tap 2 takes the input", 200.0f, 100.0f, 4816 + 1 + 9600, 4816 },
        { "equal: tap 1 takes the input", 150.0f, 150.0f, 7200, 7201 + 7216 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DelayRig rig;
        rig.set ("delay_mode", MultiTapDelay::pingPong);
        rig.set ("tap1_time_ms", c.time1);
        rig.set ("tap2_time_ms", c.time2);
        rig.set ("tap1_feedback", 0.5f);
        rig.set ("tap2_feedback", 0.5f);
        rig.set ("tap2_level", 0.0f);
        rig.prepare();

        StereoRotator rotator1, rotator2; // unprepared: they leave the taps where they are
        const int total = std::max (c.tap1Onset, c.tap2Onset) + 100;
        auto main = DelayRig::impulse (total);
        juce::AudioBuffer<float> tap1 (2, total), tap2 (2, total), scratchA (2, 512), scratchB (2, 512);
        for (int pos = 0; pos < total; pos += 512)
        {
            const int n = std::min (512, total - pos);
            juce::AudioBuffer<float> block (main.getArrayOfWritePointers(), 2, pos, n);
            rig.delay.renderTapsSeparately (block, scratchA, scratchB, false, rotator1, rotator2);
            for (int ch = 0; ch < 2; ++ch)
            {
                tap1.copyFrom (ch, pos, scratchA, ch, 0, n);
                tap2.copyFrom (ch, pos, scratchB, ch, 0, n);
            }
        }

        // Silent lines carry only the filters' anti-denormal offsets (about 1e-25) before the onset.
        EXPECT_EQ (onset (tap1, 0, 0, 1.0e-9f), c.tap1Onset);
        EXPECT_EQ (onset (tap2, 0, 0, 1.0e-9f), c.tap2Onset);
        for (int i = 0; i < total; ++i)
        {
            ASSERT_EQ (tap1.getSample (0, i), tap1.getSample (1, i)) << "taps are rendered unpanned";
            ASSERT_EQ (main.getSample (0, i), tap1.getSample (0, i) + tap2.getSample (0, i)) << i;
        }
    }
}

TEST (MultiTapDelay, RenderTapsSeparatelyMovesTheTapsWithTheRotators)
{
    for (const bool symmetric : { true, false })
    {
        SCOPED_TRACE (symmetric ? "mirrored" : "independent");
        DelayRig rig;
        rig.set ("tap1_time_ms", 10.0f);
        rig.set ("tap2_time_ms", 23.0f);
        rig.set ("tap1_feedback", 0.7f);
        rig.set ("tap2_feedback", 0.6f);
        rig.set ("tap2_level", 0.0f);
        rig.prepare();

        StereoRotator rotator1, rotator2;
        rotator1.bind (rig.proc.parameterTree, StereoRotator::kRotator1Ids);
        rotator2.bind (rig.proc.parameterTree, StereoRotator::kRotator2Ids);
        for (const auto* id : { "rotator_depth", "rotator2_depth", "rotator_smoothness", "rotator2_smoothness" })
            rig.set (id, 1.0f);
        rig.set ("rotator_rate", 3.0f);
        rig.set ("rotator2_rate", 1.1f);
        rotator1.prepare (48000.0);
        rotator2.prepare (48000.0);
        rotator2.reset (0.75);

        juce::Random random (7);
        juce::AudioBuffer<float> main (2, 512), scratchA (2, 512), scratchB (2, 512);
        double moved = 0.0;
        for (int block = 0; block < 40; ++block)
        {
            for (int i = 0; i < 512; ++i)
                main.setSample (0, i, block < 4 ? random.nextFloat() - 0.5f : 0.0f);
            main.copyFrom (1, 0, main, 0, 0, 512);
            rig.delay.renderTapsSeparately (main, scratchA, scratchB, symmetric, rotator1, rotator2);

            for (int i = 0; i < 512; ++i)
            {
                const float aL = scratchA.getSample (0, i), aR = scratchA.getSample (1, i);
                const float bL = scratchB.getSample (0, i), bR = scratchB.getSample (1, i);
                ASSERT_NEAR (main.getSample (0, i), aL + bL, 1.0e-6f);
                ASSERT_NEAR (main.getSample (1, i), aR + bR, 1.0e-6f);
                moved += std::abs (aL - aR);
                // Mirrored motion pans tap 2 exactly opposite to tap 1: aL·bL = aR·bR.
                if (symmetric)
                {
                    ASSERT_NEAR (aL * bL, aR * bR, 1.0e-5f);
                }
            }
        }
        EXPECT_GT (moved, 1.0) << "tap 1 was moved off the centre";
    }
}

//==============================================================================
TEST (MultiTapDelay, LevelInDecibelsScalesTheTapAndMutesBelowMinus22)
{
    for (const float db : { 0.0f, -6.0f, 6.0f, 12.0f, -22.0f, -22.1f, -24.0f })
    {
        SCOPED_TRACE (db);
        DelayRig rig;
        rig.set ("tap1_level", db);
        rig.prepare();
        auto buffer = DelayRig::impulse (5000);
        rig.process (buffer);

        const double gain = db < -22.0f ? 0.0 : std::pow (10.0, db / 20.0);
        EXPECT_NEAR (buffer.getSample (0, 4800), gain * leftGain (0.0) * lowPassFirstSample (20000.0, 48000.0), 1.0e-5);
    }
}

struct DecayCase
{
    float feedback, hpf, lpf;
};

TEST (MultiTapDelay, EachRepeatDecaysByTheFeedbackTimesTheFilters)
{
    const double sr = 48000.0, tone = 1000.0;
    const int delay = 4800, burst = 960;

    for (const auto& c : { DecayCase { 0.5f, 20.0f, 20000.0f }, DecayCase { 0.8f, 500.0f, 2000.0f }, DecayCase { 0.95f, 20.0f, 20000.0f } })
    {
        SCOPED_TRACE (c.feedback);
        DelayRig rig;
        rig.set ("tap1_feedback", c.feedback);
        rig.set ("tap1_hpf", c.hpf);
        rig.set ("tap1_lpf", c.lpf);
        rig.prepare();

        // |H| at the tone of the one-pole high-pass h = a·h1 + x − x1 and low-pass y = c·x + (1 − c)·y1.
        const auto z1 = std::polar (1.0, -2.0 * kPi * tone / sr);
        const double a = std::clamp (1.0 - 2.0 * kPi * c.hpf / sr, 0.0, 0.9999);
        const double lp = 1.0 - std::exp (-2.0 * kPi * c.lpf / sr);
        const double filters = std::abs ((1.0 - z1) / (1.0 - a * z1)) * std::abs (lp / (1.0 - (1.0 - lp) * z1));

        juce::AudioBuffer<float> buffer (2, 5 * (delay + 1) + burst);
        buffer.clear();
        for (int i = 0; i < burst; ++i)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, 0.5f * float (std::sin (2.0 * kPi * tone * i / sr)));
        rig.process (buffer);

        // Repeat k starts k·delay + (k − 1) samples in (the loop adds one sample per pass).
        const auto repeatRms = [&] (int k) { const int start = k * delay + k - 1; return rms (buffer, 0, start + 200, start + burst - 200); };
        EXPECT_NEAR (repeatRms (1), 0.5 / std::sqrt (2.0) * filters * leftGain (0.0), 2.0e-3);
        for (int k = 1; k < 4; ++k)
            EXPECT_NEAR (repeatRms (k + 1) / repeatRms (k), c.feedback * filters, 5.0e-3) << "repeat " << k;
    }
}

TEST (MultiTapDelay, FullFeedbackWithSaturationStaysBoundedInEveryStyle)
{
    for (int style = 0; style < 5; ++style)
    {
        SCOPED_TRACE (style);
        DelayRig rig;
        rig.set ("delay_style", float (style));
        rig.set ("delay_style_2", float (style));
        rig.set ("delay_saturation", 1.0f);
        rig.set ("tap2_level", 0.0f);
        rig.set ("tap2_time_ms", 110.0f);
        rig.set ("tap1_feedback", 0.95f);
        rig.set ("tap2_feedback", 0.95f);
        rig.prepare();

        // A very loud 10 ms noise burst: the first echo is loud, every repeat comes from the
        // clamped loop (|feedback sample| <= 0.95) and dies away.
        juce::Random random (3);
        juce::AudioBuffer<float> buffer (2, 4 * 48000);
        buffer.clear();
        for (int i = 0; i < 480; ++i)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, 40.0f * (random.nextFloat() - 0.5f));
        rig.process (buffer);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));

        // First echoes end by 110 ms + 10 ms + filter tails; the repeats start at 200 ms.
        const int repeatsStart = 7000;
        const auto peakOf = [&] (int from, int to) { return std::max (buffer.getMagnitude (0, from, to - from), buffer.getMagnitude (1, from, to - from)); };
        EXPECT_GT (peakOf (0, repeatsStart), 4.0f);
        EXPECT_LT (peakOf (repeatsStart, buffer.getNumSamples()), 3.0f);
        EXPECT_LT (rms (buffer, 0, 3 * 48000, 4 * 48000), 0.5 * rms (buffer, 0, 10000, 20000)) << "the loop decays";
    }
}

//==============================================================================
TEST (MultiTapDelay, TimeChangesGlideLinearlyOver50Milliseconds)
{
    const int change = 24064; // a block boundary, 0.5 s in
    const double oldDelay = 4800.0, step = 480.0 / 2400.0; // 100 -> 110 ms over 2400 samples

    {
        SCOPED_TRACE ("a sine keeps its slope: no click");
        DelayRig rig;
        rig.prepare();
        juce::AudioBuffer<float> buffer (2, 48000);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, 0.5f * float (std::sin (2.0 * kPi * 220.0 * i / 48000.0)));
        rig.process (buffer, 512, 0, change);
        rig.set ("tap1_time_ms", 110.0f);
        rig.process (buffer, 512, change);

        const auto maxStep = [&] (int from, int to) {
            float m = 0.0f;
            for (int i = from; i < to; ++i)
                m = std::max (m, std::abs (buffer.getSample (0, i) - buffer.getSample (0, i - 1)));
            return m;
        };
        // The growing delay slows the read to 0.8 of real time for exactly 50 ms: the sine's
        // steepest step shrinks by that much and comes back, and never jumps.
        const float steady = maxStep (10000, change);
        EXPECT_NEAR (maxStep (change + 100, change + 2300) / steady, 0.8f, 0.02f);
        EXPECT_NEAR (maxStep (change + 2500, change + 4800) / steady, 1.0f, 0.02f);
        EXPECT_LT (maxStep (change, change + 4800), 1.05f * steady);
    }
    {
        SCOPED_TRACE ("an impulse read during the glide lands where the linear ramp puts it");
        DelayRig rig;
        rig.prepare();
        const int impulseAt = change - 4000;
        auto buffer = DelayRig::impulse (change + 4000, impulseAt);
        rig.process (buffer, 512, 0, change);
        rig.set ("tap1_time_ms", 110.0f);
        rig.process (buffer, 512, change);

        // At sample change + j the delay is oldDelay + (j + 1)·step; solve change + j − delay = impulseAt.
        const double j = (impulseAt - change + oldDelay + step) / (1.0 - step);
        EXPECT_NEAR (argMaxAbs (buffer, 0, change, buffer.getNumSamples()), change + j, 1.0);
    }
}

TEST (MultiTapDelay, ModeSwitchesKeepTheLines)
{
    const std::pair<int, int> switches[] { { MultiTapDelay::dual, MultiTapDelay::single },
                                           { MultiTapDelay::dual, MultiTapDelay::pingPong },
                                           { MultiTapDelay::single, MultiTapDelay::dual },
                                           { MultiTapDelay::pingPong, MultiTapDelay::single } };
    for (const auto& [from, to] : switches)
    {
        SCOPED_TRACE (juce::String (from) + " -> " + juce::String (to));
        DelayRig rig;
        rig.set ("tap1_time_ms", 500.0f);
        rig.set ("tap2_time_ms", 500.0f);
        rig.set ("delay_mode", float (from));
        rig.prepare();
        auto buffer = DelayRig::impulse (24100);
        rig.process (buffer, 512, 0, 4608);
        rig.set ("delay_mode", float (to));
        rig.process (buffer, 512, 4608);

        EXPECT_EQ (argMaxAbs (buffer, 0, 0, buffer.getNumSamples()), 24000);
        EXPECT_NEAR (buffer.getSample (0, 24000), leftGain (0.0) * lowPassFirstSample (20000.0, 48000.0), 1.0e-5);
    }
}

struct ReprepareCase
{
    double from, to;
    int lineLength;
    bool keeps;
};

TEST (MultiTapDelay, PreparationKeepsTheLinesWhenTheirLengthStays)
{
    for (const auto& c : { ReprepareCase { 44100.0, 48000.0, 262144, true },
                           ReprepareCase { 48000.0, 48000.0, 262144, true },
                           ReprepareCase { 48000.0, 96000.0, 524288, false },
                           ReprepareCase { 96000.0, 88200.0, 524288, true } })
    {
        SCOPED_TRACE (juce::String (c.from) + " -> " + juce::String (c.to));
        DelayRig rig (c.from);
        rig.set ("tap1_time_ms", 250.0f);
        rig.prepare();
        auto buffer = DelayRig::impulse (int (0.4 * c.to));
        rig.process (buffer, 512, 0, 512);
        rig.delay.prepare (c.to);
        rig.process (buffer, 512, 512);

        EXPECT_EQ (rig.delay.getLineLength(), c.lineLength);
        const float echo = buffer.getMagnitude (0, 512, buffer.getNumSamples() - 512);
        if (c.keeps)
            EXPECT_GT (echo, 0.3f);
        else
            EXPECT_LT (echo, 1.0e-6f);
    }
}

//==============================================================================
// Settings read per block stay put, so only the split into blocks differs: the output must be
// the same to the bit whether a block holds many chunks, one short one or a single sample, with
// echoes shorter and longer than a chunk, gliding times, feedback, every style and saturation.
TEST (MultiTapDelay, OutputDoesNotDependOnTheBlockSize)
{
    struct Case
    {
        int mode, style1, style2;
        float time1Ms, time2Ms;
    };
    const Case cases[] = {
        { MultiTapDelay::dual, 1, 2, 2.5f, 40.0f },   { MultiTapDelay::dual, 3, 4, 0.01f, 7.0f },
        { MultiTapDelay::pingPong, 1, 2, 3.0f, 9.0f }, { MultiTapDelay::pingPong, 4, 0, 30.0f, 0.01f },
        { MultiTapDelay::pingPong, 2, 3, 60.0f, 45.0f }, { MultiTapDelay::single, 2, 2, 1.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("mode " + juce::String (c.mode) + ", styles " + juce::String (c.style1) + "/" + juce::String (c.style2));
        const auto render = [&] (int blockSize)
        {
            DelayRig rig;
            rig.set ("delay_mode", float (c.mode));
            rig.set ("macro_width", 67.0f);
            rig.set ("delay_style", float (c.style1));
            rig.set ("delay_style_2", float (c.style2));
            rig.set ("delay_saturation", 0.5f);
            rig.set ("tap2_level", -3.0f);
            rig.set ("tap1_feedback", 0.8f);
            rig.set ("tap2_feedback", 0.7f);
            rig.set ("tap1_time_ms", c.time1Ms);
            rig.set ("tap2_time_ms", c.time2Ms);
            rig.prepare();

            juce::Random random (5);
            juce::AudioBuffer<float> buffer (2, 12000);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, i < 2000 ? random.nextFloat() - 0.5f : 0.0f);

            rig.process (buffer, blockSize, 0, 6000);
            // Both times jump, so the second half glides.
            rig.set ("tap1_time_ms", c.time1Ms * 2.0f + 5.0f);
            rig.set ("tap2_time_ms", c.time2Ms + 3.0f);
            rig.process (buffer, blockSize, 6000);
            return buffer;
        };

        const auto reference = render (1000);
        for (const int blockSize : { 1, 37, 256 })
        {
            const auto other = render (blockSize);
            int mismatches = 0;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < reference.getNumSamples(); ++i)
                    mismatches += juce::exactlyEqual (reference.getSample (ch, i), other.getSample (ch, i)) ? 0 : 1;
            EXPECT_EQ (mismatches, 0) << "block " << blockSize;
        }
    }
}

TEST (MultiTapDelay, NoNaNInfOrSubnormalsAtAnyRateOrBlockSize)
{
    for (const double sr : { 44100.0, 96000.0 })
    {
        for (const int blockSize : { 1, 64, 4096 })
        {
            SCOPED_TRACE (juce::String (sr) + " Hz, block " + juce::String (blockSize));
            DelayRig rig (sr);
            rig.set ("macro_width", 67.0f);
            rig.set ("delay_saturation", 0.7f);
            rig.set ("tap2_level", -3.0f);
            rig.set ("tap1_feedback", 0.9f);
            rig.set ("tap2_feedback", 0.9f);
            rig.set ("tap1_lpf", 3000.0f);
            rig.set ("tap2_hpf", 800.0f);
            rig.prepare();

            StereoRotator rotator1, rotator2;
            rotator1.bind (rig.proc.parameterTree, StereoRotator::kRotator1Ids);
            rotator2.bind (rig.proc.parameterTree, StereoRotator::kRotator2Ids);
            rotator1.prepare (sr);
            rotator2.prepare (sr);

            const int total = int (3.0 * sr), noise = int (0.3 * sr);
            juce::Random random (11);
            juce::AudioBuffer<float> buffer (2, total), scratchA (2, blockSize), scratchB (2, blockSize);
            buffer.clear();
            for (int i = 0; i < noise; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, random.nextFloat() - 0.5f);

            // Every mode, style and rendering entry takes a turn.
            int block = 0;
            for (int pos = 0; pos < total; pos += blockSize, ++block)
            {
                const int phase = int (pos / (0.25 * sr));
                rig.set ("delay_mode", float (phase % 3));
                rig.set ("delay_style", float (phase % 5));
                rig.set ("delay_style_2", float ((phase + 2) % 5));
                juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, pos, std::min (blockSize, total - pos));
                if (phase % 2 == 0)
                    rig.delay.process (view);
                else
                    rig.delay.renderTapsSeparately (view, scratchA, scratchB, phase % 4 == 1, rotator1, rotator2);
            }

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < total; ++i)
                {
                    const auto kind = std::fpclassify (buffer.getSample (ch, i));
                    ASSERT_TRUE (kind == FP_NORMAL || kind == FP_ZERO) << "sample " << i << " channel " << ch;
                }
        }
    }
}

TEST (MultiTapDelay, ProcessingAllocatesNothing)
{
    if (! velvra::test::ScopedAllocationCount::isAvailable())
        GTEST_SKIP() << "allocation counting needs glibc without a sanitizer";

    DelayRig rig;
    rig.set ("macro_width", 67.0f);
    rig.set ("tap1_sync", 1.0f);
    rig.set ("tap2_level", 0.0f);
    rig.set ("tap1_feedback", 0.6f);
    rig.prepare();
    StereoRotator rotator1, rotator2;
    rotator1.bind (rig.proc.parameterTree, StereoRotator::kRotator1Ids);
    rotator2.bind (rig.proc.parameterTree, StereoRotator::kRotator2Ids);
    rotator1.prepare (48000.0);
    rotator2.prepare (48000.0);

    juce::Random random (5);
    juce::AudioBuffer<float> buffer (2, 1024), scratchA (2, 1024), scratchB (2, 1024);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 1024; ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);

    velvra::test::ScopedAllocationCount allocations;
    for (int round = 0; round < 12; ++round)
    {
        rig.set ("delay_mode", float (round % 3));
        rig.set ("delay_style", float (round % 5));
        rig.set ("tap1_division", float (round % 9));
        rig.delay.setTempo (90.0 + round);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, 0, 64 + 80 * round);
        rig.delay.process (block);
        rig.delay.renderTapsSeparately (block, scratchA, scratchB, round % 2 == 0, rotator1, rotator2);
    }
    EXPECT_EQ (allocations.count(), 0);
}
} // namespace
