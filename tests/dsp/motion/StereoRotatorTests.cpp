// Stereo rotator: identity at depth 0, energy kept by the rotation, the shape and speed of
// the modulator (waveforms, secondary LFO, tempo sync, steps, slew), the jump crossfade,
// seeded reproducibility and the mirrored two-tap form.
#include "dsp/motion/StereoRotator.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using velvra::StereoRotator;

// Every test here runs at 48 kHz, in 512-sample blocks unless it calls `process` directly.
constexpr double kSampleRate = 48000.0;
constexpr double kTwoPi = juce::MathConstants<double>::twoPi;
constexpr int kBlock = 512;

// Uniform noise in [−1, 1), drawn independently for each channel, so the two channels differ. The
// same seed gives the same buffer, which lets tests keep an untouched copy to compare against.
juce::AudioBuffer<float> noiseBuffer (int numSamples, juce::int64 seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
    return buffer;
}

// Order matters: bind to the tree, write every parameter, set the seed, then `prepare`. This way
// each test starts from a known state: rate 1 Hz, full depth, no chaos, sine waveform,
// free-running, smoothness 1 and no secondary LFO.
struct RotatorRig
{
    // The defaults pick the rotator 1 parameter ids and seed 1, so rigs built the same way produce
    // the same motion.
    explicit RotatorRig (const StereoRotator::ParameterIds& parameterIds = StereoRotator::kRotator1Ids, juce::int64 seed = 1)
        : ids (parameterIds)
    {
        rotator.bind (proc.parameterTree, ids);
        set (ids.rate, 1.0f);
        set (ids.depth, 1.0f);
        set (ids.chaos, 0.0f);
        set (ids.waveform, 0.0f);
        set (ids.sync, 0.0f);
        set (ids.division, 4.0f);
        set (ids.divisionModifier, 1.0f);
        set (ids.secondaryDepth, 0.0f);
        set (ids.smoothness, 1.0f);
        rotator.setSeed (seed);
        rotator.prepare (kSampleRate);
    }

    // An id may be null when an id set has no such parameter. Such ids are skipped, so the
    // constructor can apply one list of defaults to both id sets.
    void set (const char* id, float value)
    {
        if (id != nullptr)
            *proc.parameterTree.getRawParameterValue (id) = value;
    }

    // Processes the whole buffer in place, in blocks.
    void processInBlocks (juce::AudioBuffer<float>& buffer)
    {
        for (int start = 0; start < buffer.getNumSamples(); start += kBlock)
        {
            const int n = std::min (kBlock, buffer.getNumSamples() - start);
            // The view points at the same channel memory, starting at `start`, so the rotator
            // writes straight into `buffer`. The rotator's state carries from one block to the
            // next, so the result must not depend on where the block edges fall.
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
            rotator.process (view);
        }
    }

    // Rotates a centred constant source (L = R = 1) at depth 1 and reads the modulator's
    // position back from the output: R − L = 2·sin(position · π/4).
    std::vector<float> positions (int numSamples)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 1.0f, numSamples);
        processInBlocks (buffer);

        std::vector<float> result (static_cast<size_t> (numSamples));
        for (int i = 0; i < numSamples; ++i)
        {
            // With L = R = 1, half of R − L is sin(position·π/4), and asin·4/π recovers the
            // position. For example, position +1 gives R − L = √2, so halfDiff ≈ 0.707, asin gives
            // π/4, and the result is 1.
            const auto halfDiff = 0.5 * static_cast<double> (buffer.getSample (1, i) - buffer.getSample (0, i));
            result[static_cast<size_t> (i)] = static_cast<float> (std::asin (halfDiff) * 4.0 / juce::MathConstants<double>::pi);
        }
        return result;
    }

    MoravelAudioProcessor proc;
    StereoRotator::ParameterIds ids;
    StereoRotator rotator;
};

// Mean period in samples between upward zero crossings (linearly interpolated).
double meanPeriod (const std::vector<float>& x)
{
    // Each upward crossing is placed between samples i−1 and i by linear interpolation. For
    // example, −0.2 followed by 0.6 puts the crossing 0.2/0.8 = 0.25 of a sample after i−1.
    std::vector<double> crossings;
    for (size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
            crossings.push_back (static_cast<double> (i - 1) + static_cast<double> (x[i - 1] / (x[i - 1] - x[i])));

    // With fewer than two crossings there is no period to measure, so 0 is returned.
    if (crossings.size() < 2)
        return 0.0;
    // The span from the first to the last crossing, divided by the number of intervals, averages
    // out any jitter in single periods.
    return (crossings.back() - crossings.front()) / static_cast<double> (crossings.size() - 1);
}
} // namespace

// At depth 0, chaos and the random waveform must not change a single bit. At full depth, a
// one-channel buffer must still pass through exactly, because there is no second channel to rotate
// into.
TEST (StereoRotator, DepthZeroAndMonoBuffersPassUnchanged)
{
    RotatorRig rig;
    rig.set ("rotator_depth", 0.0f);
    rig.set ("rotator_chaos", 0.6f);
    rig.set ("rotator_waveform", 2.0f);
    const auto input = noiseBuffer (4 * kBlock, 3);
    auto buffer = input;
    rig.processInBlocks (buffer);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i));

    rig.set ("rotator_depth", 1.0f);
    juce::AudioBuffer<float> mono (1, kBlock);
    mono.copyFrom (0, 0, input, 0, 0, kBlock);
    rig.rotator.process (mono);
    for (int i = 0; i < kBlock; ++i)
        ASSERT_EQ (mono.getSample (0, i), input.getSample (0, i));
}

TEST (StereoRotator, RotationKeepsTheEnergyOfEverySample)
{
    RotatorRig rig;
    rig.set ("rotator_rate", 3.0f);
    rig.set ("rotator_chaos", 0.5f);
    rig.set ("rotator_smoothness", 0.3f);
    const auto input = noiseBuffer (static_cast<int> (kSampleRate), 5);
    auto buffer = input;
    rig.processInBlocks (buffer);

    bool moved = false;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const float l = input.getSample (0, i), r = input.getSample (1, i);
        const float lo = buffer.getSample (0, i), ro = buffer.getSample (1, i);
        // A rotation keeps L² + R² for each sample. The `moved` flag makes sure the rotation
        // actually turned the signal, since an unchanged output would also pass the energy check.
        ASSERT_NEAR (lo * lo + ro * ro, l * l + r * r, 1.0e-5f) << i;
        moved = moved || std::abs (lo - l) > 0.1f;
    }
    EXPECT_TRUE (moved);
}

TEST (StereoRotator, SineAndTriangleFollowTheirShapeFromTheStartPhase)
{
    struct Case
    {
        int waveform;
        double startPhase;
    };

    // The expected modulator position for each waveform. The triangle starts at −1 at phase 0,
    // reaches +1 at 0.5, and falls back; for example, phase 0.25 gives 0. The sine runs from 0
    // upward.
    const auto shape = [] (int waveform, double phase)
    {
        phase -= std::floor (phase);
        if (waveform == 1)
            return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        return std::sin (kTwoPi * phase);
    };

    constexpr double rateHz = 1.5;
    for (const auto& c : { Case { 0, 0.0 }, Case { 0, 0.25 }, Case { 0, 0.75 }, Case { 1, 0.0 }, Case { 1, 0.6 } })
    {
        SCOPED_TRACE (testing::Message() << "waveform " << c.waveform << ", start phase " << c.startPhase);
        RotatorRig rig;
        rig.set ("rotator_waveform", static_cast<float> (c.waveform));
        rig.set ("rotator_rate", static_cast<float> (rateHz));
        // `reset` sets the start phase; it is called after `prepare`, which the rig has already
        // run.
        rig.rotator.reset (c.startPhase);

        // One second at 1.5 Hz gives one and a half cycles. Skipping the first 100 samples clears
        // the initial ramp (at most 48 samples) with some margin.
        const auto position = rig.positions (static_cast<int> (kSampleRate));
        for (size_t i = 100; i < position.size(); ++i) // after the first ramp of at most 1 ms
            ASSERT_NEAR (position[i], shape (c.waveform, c.startPhase + rateHz * static_cast<double> (i) / kSampleRate), 2.0e-3) << i;
    }
}

// At 2 Hz one cycle is 24000 samples. The random waveform must hold one value for each whole
// cycle.
TEST (StereoRotator, RandomWaveformHoldsZeroThenOneNewDrawPerCycle)
{
    RotatorRig rig;
    rig.set ("rotator_waveform", 2.0f);
    rig.set ("rotator_rate", 2.0f);
    const int cycle = static_cast<int> (kSampleRate / 2.0);
    const int numCycles = 8;
    const auto position = rig.positions (numCycles * cycle);

    std::vector<float> held;
    for (int k = 0; k < numCycles; ++k)
    {
        // Constant from 2 ms after the cycle starts (past the slew ramp) to its end.
        const float value = position[static_cast<size_t> (k * cycle + 96)];
        for (int i = k * cycle + 96; i < (k + 1) * cycle - 1; ++i)
            ASSERT_NEAR (position[static_cast<size_t> (i)], value, 1.0e-4f) << "cycle " << k << " sample " << i;
        // Each draw lies in [−1, 1).
        EXPECT_GE (value, -1.0f);
        EXPECT_LT (value, 1.0f);
        held.push_back (value);
    }

    // The first cycle holds 0, because no draw has been made yet.
    EXPECT_NEAR (held[0], 0.0f, 1.0e-4f);
    for (size_t k = 1; k < held.size(); ++k)
        EXPECT_NE (held[k], held[k - 1]) << "a new draw each cycle";
}

// A triangle sweeps 4 units per cycle (−1 to +1 and back), so its slope times the sample rate,
// divided by 4, is the instantaneous rate in Hz. A secondary depth of 0.5 should swing the 1 Hz
// rate between 0.5 and 1.5 Hz.
TEST (StereoRotator, SecondaryLfoWobblesTheSpeedByItsDepth)
{
    RotatorRig rig;
    rig.set ("rotator_waveform", 1.0f); // triangle: the slope shows the instantaneous speed
    rig.set ("rotator_rate", 1.0f);
    rig.set ("rotator_secondary_rate", 0.5f);
    rig.set ("rotator_secondary_depth", 0.5f);
    const auto position = rig.positions (static_cast<int> (4.0 * kSampleRate));

    double slowest = 1.0e9, fastest = 0.0;
    for (size_t i = 100; i + 1 < position.size(); ++i)
    {
        // Near ±1 the triangle turns, and a single step there mixes the rising and falling slopes.
        if (std::abs (position[i]) > 0.9f || std::abs (position[i + 1]) > 0.9f)
            continue; // skip the corners
        const double speedHz = std::abs (static_cast<double> (position[i + 1] - position[i])) * kSampleRate / 4.0;
        slowest = std::min (slowest, speedHz);
        fastest = std::max (fastest, speedHz);
    }

    EXPECT_NEAR (slowest, 0.5, 0.03);
    EXPECT_NEAR (fastest, 1.5, 0.03);
}

TEST (StereoRotator, SyncedRateMakesOneCycleLastOneNoteValue)
{
    // Beats for each division index 0–8. The modifier factors are indexed by the modifier value: 0
    // for dotted, 1 for plain, 2 for triplet.
    constexpr double kBeats[] { 0.0625, 0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0 };
    constexpr double kFactor[] { 1.5, 1.0, 2.0 / 3.0 }; // "Dot", "Note", "Trip"

    struct Case
    {
        bool rotator2;
        double bpm;
        int division;
        int modifier;
        bool modifierApplies;
    };

    // Worked values: 90 BPM with division 3 (0.5 beat) as a triplet gives 0.5 × 2/3 × 60/90 ≈
    // 0.222 s. 150 BPM with division 2 (0.25 beat) gives 0.1 s.
    const Case cases[] {
        { false, 120.0, 4, 1, true }, // "1/4" at 120 BPM: 0.5 s
        { false, 120.0, 4, 0, true }, // dotted: 0.75 s
        { false, 90.0, 3, 2, true },
        { false, 150.0, 2, 1, true },
        { true, 120.0, 4, 0, false }, // rotator 2 has no modifier: still 0.5 s
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.rotator2 ? "rotator 2, " : "rotator 1, ") << c.bpm << " BPM, division "
                                         << c.division << ", modifier " << c.modifier);
        RotatorRig rig (c.rotator2 ? StereoRotator::kRotator2Ids : StereoRotator::kRotator1Ids);
        rig.set (rig.ids.sync, 1.0f);
        rig.set (rig.ids.rate, 3.7f); // ignored while synced
        rig.set (rig.ids.division, static_cast<float> (c.division));
        // The modifier is always written through rotator 1's id. For rotator 2 this sets "dotted",
        // which must leave its period at the plain note value.
        rig.set ("rotator_division_modifier", static_cast<float> (c.modifier));
        rig.rotator.setTempo (c.bpm);

        const double factor = c.modifierApplies ? kFactor[c.modifier] : 1.0;
        const double expectedSeconds = kBeats[c.division] * factor * 60.0 / c.bpm;
        // About six and a half cycles are rendered, so the mean covers several crossings. The
        // tolerance is 2.0e-5 s, about one sample.
        const auto position = rig.positions (static_cast<int> (expectedSeconds * 6.5 * kSampleRate));
        EXPECT_NEAR (meanPeriod (position) / kSampleRate, expectedSeconds, 2.0e-5);
    }
}

TEST (StereoRotator, SteppedMotionRestsOnFiveLevelsAndSlewsBetweenThem)
{
    RotatorRig rig;
    rig.set ("rotator_smoothness", 0.0f);
    rig.set ("rotator_rate", 2.0f);
    const auto position = rig.positions (static_cast<int> (kSampleRate));

    // Smoothness 0: steps of 2/3, so the only levels are −1, −2/3, 0, 2/3 and 1.
    const float levels[] { -1.0f, -2.0f / 3.0f, 0.0f, 2.0f / 3.0f, 1.0f };
    // A full −1 to +1 swing in 1 ms, which is 2/48 ≈ 0.042 per sample. This is the largest
    // position step the slew allows.
    const float maxStep = static_cast<float> (2.0 / (0.001 * kSampleRate)); // a full swing in 1 ms
    bool visited[5] {};
    size_t restingSamples = 0;

    for (size_t i = 1; i < position.size(); ++i)
    {
        ASSERT_LE (std::abs (position[i] - position[i - 1]), maxStep + 1.0e-4f) << i;
        for (size_t k = 0; k < 5; ++k)
        {
            if (std::abs (position[i] - levels[k]) < 1.0e-4f)
            {
                visited[k] = true;
                ++restingSamples;
            }
        }
    }

    // A sine rounds to ±1 only at its very crest, so the inner three levels carry the motion.
    for (size_t k = 1; k < 4; ++k)
        EXPECT_TRUE (visited[k]) << levels[k];
    // Only the short slew ramps may lie between levels. If more than 2% of samples are off-level,
    // the motion is not stepped.
    EXPECT_GT (restingSamples, position.size() * 98 / 100) << "only the ramps between levels lie off them";
}

// Every 512-sample block gets new random settings across all parameters, 200 blocks in all. The
// output must stay finite, and its energy may stay equal or drop but never rise above the input's,
// within a tiny tolerance.
TEST (StereoRotator, ChaosAndAutomationStayFiniteBoundedAndSlewLimited)
{
    RotatorRig rig;
    juce::Random automation (11);
    const auto input = noiseBuffer (200 * kBlock, 13);
    auto buffer = input;
    // The position slew limit (2/48 per sample) turned into an angle: times π/4, about 0.033 rad
    // per sample.
    const float maxAngleStep = static_cast<float> (2.0 / (0.001 * kSampleRate)) * juce::MathConstants<float>::pi / 4.0f;

    for (int b = 0; b < 200; ++b)
    {
        rig.set ("rotator_rate", 0.01f + 3.99f * automation.nextFloat());
        rig.set ("rotator_depth", automation.nextFloat());
        rig.set ("rotator_chaos", automation.nextFloat());
        rig.set ("rotator_waveform", static_cast<float> (automation.nextInt (3)));
        rig.set ("rotator_smoothness", automation.nextFloat());
        rig.set ("rotator_sync", automation.nextBool() ? 1.0f : 0.0f);
        rig.set ("rotator_division", static_cast<float> (automation.nextInt (9)));
        rig.set ("rotator_secondary_rate", 0.01f + 1.99f * automation.nextFloat());
        rig.set ("rotator_secondary_depth", 0.5f * automation.nextFloat());
        // Each block's view is a fixed 512 samples at offset b·512 into the one long buffer, so
        // the automation changes exactly on block edges.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, b * kBlock, kBlock);
        rig.rotator.process (view);
    }

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const float l = buffer.getSample (0, i), r = buffer.getSample (1, i);
        ASSERT_TRUE (std::isfinite (l) && std::isfinite (r)) << i;
        const float inL = input.getSample (0, i), inR = input.getSample (1, i);
        ASSERT_LE (l * l + r * r, (inL * inL + inR * inR) * 1.00001f + 1.0e-7f) << i;
    }

    // Full chaos at full speed still moves no faster than the slew limit allows.
    RotatorRig chaotic;
    chaotic.set ("rotator_chaos", 1.0f);
    chaotic.set ("rotator_rate", 4.0f);
    chaotic.set ("rotator_smoothness", 0.0f);
    const auto position = chaotic.positions (static_cast<int> (kSampleRate));
    for (size_t i = 1; i < position.size(); ++i)
    {
        ASSERT_LE (std::abs (position[i]), 1.0f + 1.0e-4f);
        // The step is compared as an angle, using the same π/4 scale as `maxAngleStep`.
        ASSERT_LE (std::abs (position[i] - position[i - 1]) * juce::MathConstants<float>::pi / 4.0f, maxAngleStep + 1.0e-4f) << i;
    }
}

// At 0.01 Hz the position barely moves, so the only change is depth jumping from 0 to 1 at sample
// 2400. That jump is exactly the case the crossfade must smooth.
TEST (StereoRotator, DepthJumpIsCrossfadedInsteadOfClicking)
{
    RotatorRig rig;
    rig.set ("rotator_rate", 0.01f);
    rig.set ("rotator_depth", 0.0f);
    rig.rotator.reset (0.25); // the position settles at +1 within 1 ms

    juce::AudioBuffer<float> buffer (2, 4800);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, buffer.getNumSamples());

    juce::AudioBuffer<float> first (buffer.getArrayOfWritePointers(), 2, 0, 2400);
    juce::AudioBuffer<float> second (buffer.getArrayOfWritePointers(), 2, 2400, 2400);
    rig.rotator.process (first);
    rig.set ("rotator_depth", 1.0f); // the angle jumps from 0 to π/4: the centred source swings hard right
    rig.rotator.process (second);

    float largestStep = 0.0f;
    for (int i = 1; i < buffer.getNumSamples(); ++i)
        largestStep = std::max (largestStep, std::abs (buffer.getSample (0, i) - buffer.getSample (0, i - 1)));

    // If the left channel's 0.5 fades to 0 linearly over 512 samples, each step is 0.5/512. The
    // bound of 0.5/256 allows twice that.
    EXPECT_LT (largestStep, 0.5f / 256.0f) << "the left channel fades out over 512 samples";
    EXPECT_NEAR (buffer.getSample (0, 2399), 0.5f, 1.0e-6f);
    // By 600 samples after the change, the fade is over. Left is 0 and right is 0.5·√2 ≈ 0.707,
    // keeping the input's power of 0.25 + 0.25.
    EXPECT_NEAR (buffer.getSample (0, 2400 + 600), 0.0f, 1.0e-4f);
    EXPECT_NEAR (buffer.getSample (1, 2400 + 600), 0.5f * std::sqrt (2.0f), 1.0e-4f);
}

// The seed is set in the rig before `prepare`. Equal seeds must give identical random and chaotic
// motion, and a different seed must change it.
TEST (StereoRotator, SeededRotatorsRepeatTheirMotion)
{
    const auto render = [] (juce::int64 seed)
    {
        RotatorRig rig (StereoRotator::kRotator1Ids, seed);
        rig.set ("rotator_waveform", 2.0f);
        rig.set ("rotator_chaos", 0.8f);
        rig.set ("rotator_smoothness", 0.5f);
        rig.set ("rotator_rate", 4.0f);
        return rig.positions (static_cast<int> (kSampleRate));
    };

    EXPECT_EQ (render (42), render (42));
    EXPECT_NE (render (42), render (43));
}

TEST (StereoRotator, MirroredFormPansTheTapsOppositeWaysWithTheSameMotion)
{
    // n = 49152 samples, and its half, 24576, is also a whole number of blocks, so the switch to
    // `processMirrored` falls on a block edge.
    constexpr int n = 96 * kBlock; // about 1 s, a whole number of blocks
    const auto configure = [] (RotatorRig& rig)
    {
        rig.set ("rotator_rate", 2.0f);
        rig.set ("rotator_chaos", 0.3f);
        rig.set ("rotator_smoothness", 0.6f);
    };

    // Centred mono taps (L = R), different on each tap.
    const auto source = noiseBuffer (n, 17);
    // Builds a stereo tap with one source channel copied to both sides, so L = R = m for that tap.
    const auto centred = [&source] (int ch)
    {
        juce::AudioBuffer<float> tap (2, n);
        tap.copyFrom (0, 0, source, ch, 0, n);
        tap.copyFrom (1, 0, source, ch, 0, n);
        return tap;
    };

    RotatorRig whole, mirrored;
    configure (whole);
    configure (mirrored);

    // For the first half the second rig also runs `process` (on tap 1 only), so its mirrored
    // form must continue the very motion it took over.
    auto reference = centred (0);
    whole.processInBlocks (reference);
    auto tap1 = centred (0), tap2 = centred (1);
    for (int start = 0; start < n; start += kBlock)
    {
        juce::AudioBuffer<float> view1 (tap1.getArrayOfWritePointers(), 2, start, kBlock);
        juce::AudioBuffer<float> view2 (tap2.getArrayOfWritePointers(), 2, start, kBlock);
        // The rig changes method at n/2. Tap 1 must follow the reference rig's motion across the
        // switch, sample for sample.
        if (start < n / 2)
            mirrored.rotator.process (view1);
        else
            mirrored.rotator.processMirrored (view1, view2, kBlock);
    }

    for (int i = 0; i < n; ++i)
    {
        const float m1 = source.getSample (0, i), m2 = source.getSample (1, i);
        ASSERT_NEAR (tap1.getSample (0, i), reference.getSample (0, i), 1.0e-5f) << i;
        ASSERT_NEAR (tap1.getSample (1, i), reference.getSample (1, i), 1.0e-5f) << i;
        if (i < n / 2)
            continue;

        // Tap 2 is tap 1's mirror image, each at constant power.
        const float l1 = tap1.getSample (0, i), r1 = tap1.getSample (1, i);
        const float l2 = tap2.getSample (0, i), r2 = tap2.getSample (1, i);
        // These two checks say tap 2's left gain equals tap 1's right gain, and tap 2's right gain
        // equals tap 1's left gain. In other words, tap 2 is panned as the mirror image of tap 1.
        ASSERT_NEAR (l2 * m1, r1 * m2, 1.0e-5f) << i;
        ASSERT_NEAR (r2 * m1, l1 * m2, 1.0e-5f) << i;
        // A centred tap of value m starts with power 2m², and the rotation must keep it.
        ASSERT_NEAR (l1 * l1 + r1 * r1, 2.0f * m1 * m1, 1.0e-5f) << i;
        ASSERT_NEAR (l2 * l2 + r2 * r2, 2.0f * m2 * m2, 1.0e-5f) << i;
    }

    // Depth 0 leaves centred taps centred and unchanged.
    RotatorRig still;
    still.set ("rotator_depth", 0.0f);
    auto a = centred (0), b = centred (1);
    still.rotator.processMirrored (a, b, n);
    for (int i = 0; i < n; ++i)
    {
        ASSERT_NEAR (a.getSample (0, i), source.getSample (0, i), 1.0e-6f);
        ASSERT_NEAR (a.getSample (1, i), source.getSample (0, i), 1.0e-6f);
        ASSERT_NEAR (b.getSample (0, i), source.getSample (1, i), 1.0e-6f);
        ASSERT_NEAR (b.getSample (1, i), source.getSample (1, i), 1.0e-6f);
    }
}
