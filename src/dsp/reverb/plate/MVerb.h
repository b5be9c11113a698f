// MVerb: the "Plate" reverb style. A figure-of-eight plate: band-limited, pre-delayed input,
// four series input diffusers, two cross-coupled tank halves (all-pass, delay, damping
// low-pass, all-pass, delay), multi-tap output sums, and two eight-tap early-reflection lines
// blended against the tank.
//
// A plain value type: all delay memory (15 lines of 96000 samples, 5.76 MB for float) is in fixed arrays inside the object,
// nothing allocates, so hold it by value inside a heap-allocated owner, never on a stack.
// Stereo in, stereo out, float samples in [-1, 1] nominal. setSampleRate, setParameter and
// reset run on the preparing thread (or between blocks); process runs on the audio thread.
// Controls are plain fields read at the next process call; the block-rate values glide to
// them linearly over that block, and the filter cutoffs follow once per millisecond.
#pragma once

#include "dsp/reverb/plate/Filter.h"
#include "dsp/reverb/plate/Lines.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace velvra
{
template <typename T>
class MVerb
{
public:
    // Normalised controls (plain assignments):
    //  dampingFreq, bandwidthFreq  0..1 -> tank damping / input band-limit cutoff 100..18500 Hz
    //  density                     feedback of the first all-pass of each tank half
    //  decay                       0..1 -> tank feedback 0.005..0.8045 per half-loop
    //  preDelay                    0..1 -> 0..200 ms before the tank (early reflections skip it)
    //  size                        tank scale; setting it clears the tank and re-lays its lines
    //  gain                        linear output gain
    //  mix                         0 dry .. 1 wet
    //  earlyMix                    0 early reflections only .. 1 tank only
    enum class Parameter
    {
        dampingFreq,
        density,
        bandwidthFreq,
        decay,
        preDelay,
        size,
        gain,
        mix,
        earlyMix
    };

    MVerb() noexcept { reset(); }

    // Hz. Sets the filter-update interval to one millisecond and resets.
    void setSampleRate (T newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        controlRate = static_cast<int> (sampleRate / T (1000));
        reset();
    }

    void setParameter (Parameter parameter, T value) noexcept
    {
        switch (parameter)
        {
            case Parameter::dampingFreq:   dampingFreq = value; break;
            case Parameter::density:       density1 = value; break;
            case Parameter::bandwidthFreq: bandwidthFreq = value; break;
            case Parameter::decay:         decay = value; break;
            case Parameter::preDelay:      preDelayTime = value; break;
            case Parameter::gain:          gain = value; break;
            case Parameter::mix:           mix = value; break;
            case Parameter::earlyMix:      earlyMix = value; break;
            case Parameter::size:
                size = value;
                setupTank();
                break;
        }
    }

    // Clears every line, filter and tank memory and re-lays all lengths and taps for the
    // current sample rate and size. The smoothed controls keep their values.
    void reset() noexcept
    {
        controlRateCounter = 0;

        for (auto* filter : { &bandLimitL, &bandLimitR, &dampingL, &dampingR })
        {
            filter->setSampleRate (sampleRate);
            filter->updateCoefficient();
            filter->clear();
        }

        preDelay.clear();
        preDelay.setup (plateLineLength (static_cast<double> (preDelayTime)));

        for (size_t i = 0; i < inputDiffusers.size(); ++i)
        {
            inputDiffusers[i].clear();
            inputDiffusers[i].setup (plateLineLength (kInputDiffuserTimes[i] * static_cast<double> (sampleRate)));
            inputDiffusers[i].setFeedback (kInputDiffuserFeedback[i]);
        }

        setupTank();
        setTankFeedback();

        setupLine (earlyLeft, kEarlyLeftTimes, static_cast<double> (sampleRate));
        setupLine (earlyRight, kEarlyRightTimes, static_cast<double> (sampleRate));

        // A tail value left in the cross-feed would ring on after a reset.
        previousLeftTank = previousRightTank = T (0);
    }

    // Stereo in, stereo out; inputs and outputs may be the same arrays (in place).
    void process (const T* const* inputs, T* const* outputs, int numSamples) noexcept
    {
        if (numSamples < 1)
            return;

        const auto inv = static_cast<T> (1.0 / numSamples);
        mixSmooth.glideTo (mix, inv);
        bandwidthSmooth.glideTo (bandwidthFreq * T (18400) + T (100), inv);
        dampingSmooth.glideTo (dampingFreq * T (18400) + T (100), inv);
        predelaySmooth.glideTo (preDelayTime * T (200) * sampleRate / T (1000), inv);
        decaySmooth.glideTo (T (0.7995) * decay + T (0.005), inv);

        for (int i = 0; i < numSamples; ++i)
        {
            const T mixNow = mixSmooth.next();
            const T bandwidthNow = bandwidthSmooth.next();
            const T dampingNow = dampingSmooth.next();
            const T predelayNow = predelaySmooth.next();
            const T decayNow = decaySmooth.next();

            if (controlRateCounter >= controlRate)
            {
                bandLimitL.setFrequency (bandwidthNow);
                bandLimitR.setFrequency (bandwidthNow);
                dampingL.setFrequency (dampingNow);
                dampingR.setFrequency (dampingNow);

                for (auto* filter : { &bandLimitL, &bandLimitR, &dampingL, &dampingR })
                    filter->updateCoefficient();

                controlRateCounter = 0;
            }

            ++controlRateCounter;

            preDelay.setLength (plateLineLength (static_cast<double> (predelayNow)));
            density2 = std::clamp (decayNow + T (0.15), T (0.25), T (0.5));
            setTankFeedback();

            const T left = inputs[0][i];
            const T right = inputs[1][i];
            const T bl = bandLimitL.process (left);
            const T br = bandLimitR.process (right);

            const double earlyOutL = earlyReflections (earlyLeft, T (0.5) * bl + T (0.3) * br)
                                     + (0.4 * bl + 0.2 * br) * 0.5;
            const double earlyOutR = earlyReflections (earlyRight, T (0.3) * bl + T (0.5) * br)
                                     + (0.2 * bl + 0.4 * br) * 0.5;

            T diffused = preDelay.process ((bl + br) * T (0.5));

            for (auto& diffuser : inputDiffusers)
                diffused = diffuser.process (diffused);

            T x = tankAllpasses[0].process (diffused + previousRightTank);
            x = tankDelays[0].process (x);
            x = dampingL.process (x);
            x = tankAllpasses[1].process (x);
            const T leftTank = tankDelays[1].process (x);

            T y = tankAllpasses[2].process (diffused + previousLeftTank);
            y = tankDelays[2].process (y);
            y = dampingR.process (y);
            y = tankAllpasses[3].process (y);
            const T rightTank = tankDelays[3].process (y);

            previousLeftTank = leftTank * decayNow;
            previousRightTank = rightTank * decayNow;

            const double tankOutL = 0.6 * (static_cast<double> (tankDelays[2].tap (2)) + tankDelays[2].tap (3)
                                           - tankAllpasses[3].tap (2) + tankDelays[3].tap (2)
                                           - tankDelays[0].tap (2) - tankAllpasses[1].tap (2)
                                           - tankDelays[1].tap (2));
            const double tankOutR = 0.6 * (static_cast<double> (tankDelays[0].tap (3)) + tankDelays[0].tap (4)
                                           - tankAllpasses[1].tap (3) + tankDelays[1].tap (3)
                                           - tankDelays[2].tap (4) - tankAllpasses[3].tap (3)
                                           - tankDelays[3].tap (3));

            const auto early = static_cast<double> (earlyMix);
            const double outL = tankOutL * early + (1.0 - early) * earlyOutL;
            const double outR = tankOutR * early + (1.0 - early) * earlyOutR;

            outputs[0][i] = static_cast<T> ((left + mixNow * (outL - left)) * gain);
            outputs[1][i] = static_cast<T> ((right + mixNow * (outR - right)) * gain);
        }
    }

private:
    // Line lengths and tap positions as fractions of the sample rate (early lines) or of
    // sample rate × size (tank lines); taps numbered from 2.
    template <size_t NumTaps>
    struct LineTimes
    {
        double length;
        std::array<double, NumTaps> taps;
    };

    static constexpr std::array<double, 4> kInputDiffuserTimes { 0.0048, 0.0036, 0.0127, 0.0093 };
    static constexpr std::array<T, 4> kInputDiffuserFeedback { T (0.75), T (0.75), T (0.625), T (0.625) };

    static constexpr std::array<LineTimes<3>, 4> kTankAllpassTimes { {
        { 0.020, { 0.0, 0.0, 0.0 } },
        { 0.060, { 0.006, 0.041, 0.0 } },
        { 0.030, { 0.0, 0.0, 0.0 } },
        { 0.089, { 0.031, 0.011, 0.0 } },
    } };

    static constexpr std::array<LineTimes<3>, 4> kTankDelayTimes { {
        { 0.15, { 0.067, 0.011, 0.121 } },
        { 0.12, { 0.036, 0.089, 0.0 } },
        { 0.14, { 0.0089, 0.099, 0.0 } },
        { 0.11, { 0.067, 0.0041, 0.0 } },
    } };

    static constexpr LineTimes<7> kEarlyLeftTimes { 0.089, { 0.0199, 0.0219, 0.0354, 0.0389, 0.0414, 0.0692, 0.0 } };
    static constexpr LineTimes<7> kEarlyRightTimes { 0.069, { 0.0099, 0.011, 0.0182, 0.0189, 0.0213, 0.0431, 0.0 } };

    // A control value that moves linearly to its target over one block.
    struct Smoothed
    {
        void glideTo (T target, T inv) noexcept { step = (target - value) * inv; }
        T next() noexcept { return value += step; }

        T value = T (0), step = T (0);
    };

    template <typename Line, size_t NumTaps>
    static void setupLine (Line& line, const LineTimes<NumTaps>& times, double scale) noexcept
    {
        std::array<int, NumTaps> taps {};

        for (size_t i = 0; i < NumTaps; ++i)
            taps[i] = static_cast<int> (times.taps[i] * scale);

        line.clear();
        line.setup (plateLineLength (times.length * scale), taps);
    }

    // Tank lines scale with size: cleared and re-laid by reset and by a size change.
    void setupTank() noexcept
    {
        const auto scale = static_cast<double> (sampleRate) * static_cast<double> (size);

        for (size_t i = 0; i < tankAllpasses.size(); ++i)
        {
            setupLine (tankAllpasses[i], kTankAllpassTimes[i], scale);
            setupLine (tankDelays[i], kTankDelayTimes[i], scale);
        }
    }

    void setTankFeedback() noexcept
    {
        tankAllpasses[0].setFeedback (density1);
        tankAllpasses[1].setFeedback (density2);
        tankAllpasses[2].setFeedback (density1);
        tankAllpasses[3].setFeedback (density2);
    }

    // One early-reflection line: its own output plus taps 3..8 (tap 2 is not heard).
    static double earlyReflections (PlateDelay<T, 8>& line, T input) noexcept
    {
        const auto out = static_cast<double> (line.process (input));
        return out + 0.6 * line.tap (3) + 0.4 * line.tap (4) + 0.3 * line.tap (5)
               + 0.3 * line.tap (6) + 0.1 * line.tap (7) + 0.1 * line.tap (8);
    }

    std::array<PlateAllpass<T>, 4> inputDiffusers;
    std::array<PlateAllpass<T, 4>, 4> tankAllpasses;
    PlateFilter<T> bandLimitL, bandLimitR, dampingL, dampingR;
    PlateDelay<T> preDelay;
    std::array<PlateDelay<T, 4>, 4> tankDelays;
    PlateDelay<T, 8> earlyLeft, earlyRight;

    T sampleRate = T (44100);
    T dampingFreq = T (0.9);
    T density1 = T (0);
    T density2 = T (0); // feedback of the second all-pass of each half; follows the decay
    T bandwidthFreq = T (0.9);
    T preDelayTime = T (4410);
    T decay = T (0.5);
    T gain = T (1);
    T mix = T (1);
    T earlyMix = T (1);
    T size = T (1);

    Smoothed mixSmooth, bandwidthSmooth, dampingSmooth, predelaySmooth, decaySmooth;
    T previousLeftTank = T (0), previousRightTank = T (0);
    int controlRate = 44; // samples between filter-coefficient updates
    int controlRateCounter = 0;
};
} // namespace velvra
