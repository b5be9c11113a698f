/*
 * Runs one side of the reverb. Process carries each chunk through the input filters, a silence
 * gate, the pre-delay, the multi-tap, the optional early diffuser and the active feedback lines,
 * then mixes the result into output. SetParameter stores every applied value in parameters and
 * forwards it to the stage it sets. The line settings are recomputed together by UpdateLines from
 * the stored values, so the order in which they arrive does not matter. lineCrossSeed is nonzero
 * only on the right side. The buffers work, lineSum and output, and the lines' shared scratch, are
 * sized once in the constructor for kMaxChunkSize samples.
 */
#include "ReverbChannel.h"

#include "ShaRandom.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace CloudSeed
{
ReverbChannel::ReverbChannel (int rate, ChannelLR channelSide, juce::Random& phaseSource)
    : ReverbChannel (rate, channelSide, phaseSource, Capacity::Full (rate))
{
}

// Members are built in declaration order, so phaseSource is drawn from by the pre-delay, then the
// early diffuser, then each line in the body, the same order DrawModulatorPhases uses. All twelve
// lines are built whatever lineCount is, so raising it later needs no allocation.
ReverbChannel::ReverbChannel (int rate, ChannelLR channelSide, juce::Random& phaseSource, const Capacity& capacity)
    : sampleRate (rate),
      side (channelSide),
      preDelay (capacity.preDelayLength, 100, phaseSource),
      multitap (capacity.multitapLength),
      earlyDiffuser (rate, phaseSource, capacity.allpassLength),
      highPass (rate, 20.0),
      lowPass (rate, 20000.0),
      work (static_cast<size_t> (kMaxChunkSize), 0.0),
      lineSum (static_cast<size_t> (kMaxChunkSize), 0.0),
      output (static_cast<size_t> (kMaxChunkSize), 0.0),
      lineScratch (static_cast<size_t> (3 * kMaxChunkSize), 0.0)
{
    // Reserving all twelve places keeps emplace_back from moving the lines already built, and no
    // later call grows the vector.
    lines.reserve (kMaxLineCount);

    // The lines run one after the other and their outputs are summed at once, so they share
    // the buffers of their input and their diffusers' stages: a few cache lines instead of
    // three chunks per line.
    for (int i = 0; i < kMaxLineCount; ++i)
    {
        lines.emplace_back (rate, phaseSource, capacity);
        // A starting diffuser seed of 1 with no cross seed; ReseedLineDiffusers replaces it once
        // the late diffusion seed or the cross seed is set.
        lines.back().SetDiffuserSeed (1, 0.0);
        // The three regions are each kMaxChunkSize long and lie back to back in lineScratch, which
        // holds 3 × kMaxChunkSize values.
        lines.back().ShareScratch (lineScratch.data(), lineScratch.data() + kMaxChunkSize, lineScratch.data() + 2 * kMaxChunkSize);
    }
}

int ReverbChannel::MillisecondsToSamples (double ms) const noexcept
{
    // Truncates toward zero: 10 ms at 48000 Hz gives 480 samples, and 0.5 ms at 44100 Hz gives
    // 22.05, stored as 22.
    return static_cast<int> (sampleRate * ms / 1000.0);
}

void ReverbChannel::SetParameter (Parameter parameter, double value) noexcept
{
    // Every value is kept, even for parameters handled elsewhere, because UpdateLines rebuilds the
    // lines from this array.
    parameters[static_cast<size_t> (parameter)] = value;

    // A shelf factor of 0 would make the shelf formulas divide by zero.
    const double shelfFactor = juce::exactlyEqual (value, 0.0) ? 0.001 : value;

    switch (parameter)
    {
        case Parameter::inputMix:
            break;
        case Parameter::preDelay:
            preDelay.SetSampleDelay (MillisecondsToSamples (value));
            break;
        case Parameter::highPass:
            highPass.SetCutoff (value);
            break;
        case Parameter::lowPass:
            lowPass.SetCutoff (value);
            break;
        case Parameter::tapCount:
            multitap.SetTapCount (static_cast<int> (value));
            multitap.Update();
            break;
        case Parameter::tapLength:
            multitap.SetTapLength (MillisecondsToSamples (value));
            multitap.Update();
            break;
        case Parameter::tapGain:
            multitap.SetTapGain (value);
            multitap.Update();
            break;
        case Parameter::tapDecay:
            multitap.SetTapDecay (value);
            multitap.Update();
            break;
        case Parameter::earlyDiffusionEnabled:
            // The diffuser is cleared only when its state changes, so when it is switched back on
            // it starts from silence instead of from what it held when switched off.
            if (IsOn (value) != earlyDiffusionEnabled)
                earlyDiffuser.ClearBuffers();

            earlyDiffusionEnabled = IsOn (value);
            break;
        case Parameter::earlyDiffusionStages:
            earlyDiffuser.SetStageCount (static_cast<int> (value));
            break;
        case Parameter::earlyDiffusionDelay:
            earlyDiffuser.SetDelay (MillisecondsToSamples (value));
            break;
        case Parameter::earlyDiffusionFeedback:
            earlyDiffuser.SetFeedback (value);
            break;
        case Parameter::lineCount:
            // Out-of-range counts are held to 1..12: 0 gives 1 and 20 gives 12. Lines beyond the
            // count keep their state but are not processed.
            lineCount = std::clamp (static_cast<int> (value), 1, kMaxLineCount);
            break;
        case Parameter::lineDelay:
        case Parameter::lineDecay:
        case Parameter::lineModAmount:
        case Parameter::lineModRate:
        case Parameter::lateModAmount:
        case Parameter::lateModRate:
            // Any of these recomputes all lines from the stored array, since each line's delay,
            // feedback and modulation depend on several of them together.
            UpdateLines();
            break;
        case Parameter::lateDiffusionEnabled:
            ForEachLine ([&] (DelayLine& line) { line.SetDiffuserEnabled (IsOn (value)); });
            break;
        case Parameter::lateDiffusionStages:
            ForEachLine ([&] (DelayLine& line) { line.GetDiffuser().SetStageCount (static_cast<int> (value)); });
            break;
        case Parameter::lateDiffusionDelay:
            ForEachLine ([&] (DelayLine& line) { line.GetDiffuser().SetDelay (MillisecondsToSamples (value)); });
            break;
        case Parameter::lateDiffusionFeedback:
            ForEachLine ([&] (DelayLine& line) { line.GetDiffuser().SetFeedback (value); });
            break;
        case Parameter::lowShelfGain:
            ForEachLine ([&] (DelayLine& line) { line.SetLowShelfGain (shelfFactor); });
            break;
        case Parameter::lowShelfFrequency:
            ForEachLine ([&] (DelayLine& line) { line.SetLowShelfFrequency (value); });
            break;
        case Parameter::highShelfGain:
            ForEachLine ([&] (DelayLine& line) { line.SetHighShelfGain (shelfFactor); });
            break;
        case Parameter::highShelfFrequency:
            ForEachLine ([&] (DelayLine& line) { line.SetHighShelfFrequency (value); });
            break;
        case Parameter::cutoffFrequency:
            ForEachLine ([&] (DelayLine& line) { line.SetCutoffFrequency (value); });
            break;
        case Parameter::earlyModAmount:
            // Converted to samples without rounding: 1 ms at 48000 Hz is 48.0.
            earlyDiffuser.SetModAmount (sampleRate * value / 1000.0);
            break;
        case Parameter::earlyModRate:
            earlyDiffuser.SetModRate (value);
            break;
        case Parameter::tapSeed:
            multitap.SetSeed (static_cast<int> (value));
            multitap.Update();
            break;
        case Parameter::earlyDiffusionSeed:
            earlyDiffuser.SetSeed (static_cast<int> (value));
            break;
        case Parameter::lineSeed:
            lineSeed = static_cast<int> (value);
            UpdateLines();
            break;
        case Parameter::lateDiffusionSeed:
            lateDiffusionSeed = static_cast<int> (value);
            ReseedLineDiffusers();
            break;
        case Parameter::crossSeed:
            // Only the right channel's lines take the cross seed; the multi-tap and the early
            // diffuser get the same value on both sides. UpdateLines and ReseedLineDiffusers both
            // read lineCrossSeed, so it is set before they run.
            lineCrossSeed = side == ChannelLR::right ? value : 0.0;
            multitap.SetCrossSeed (value);
            multitap.Update();
            earlyDiffuser.SetCrossSeed (value);
            UpdateLines();
            ReseedLineDiffusers();
            break;
        case Parameter::dryOut:
            dryGain = value;
            break;
        case Parameter::preDelayOut:
            preDelayGain = value;
            break;
        case Parameter::earlyOut:
            earlyGain = value;
            break;
        case Parameter::lineOut:
            lineGain = value;
            break;
        case Parameter::highPassEnabled:
            highPassEnabled = IsOn (value);
            break;
        case Parameter::lowPassEnabled:
            lowPassEnabled = IsOn (value);
            break;
        case Parameter::lowShelfEnabled:
            ForEachLine ([&] (DelayLine& line) { line.SetLowShelfEnabled (IsOn (value)); });
            break;
        case Parameter::highShelfEnabled:
            ForEachLine ([&] (DelayLine& line) { line.SetHighShelfEnabled (IsOn (value)); });
            break;
        case Parameter::cutoffEnabled:
            ForEachLine ([&] (DelayLine& line) { line.SetCutoffEnabled (IsOn (value)); });
            break;
        case Parameter::lateStageTap:
            ForEachLine ([&] (DelayLine& line) { line.SetLateStageTap (IsOn (value)); });
            break;
        case Parameter::interpolation:
            ForEachLine ([&] (DelayLine& line) { line.GetDiffuser().SetInterpolationEnabled (IsOn (value)); });
            break;
        case Parameter::count:
            break;
    }
}

void ReverbChannel::ReseedLineDiffusers() noexcept
{
    // Covers all twelve lines, not just the active ones, so a line enabled later already has its
    // seed. The product is formed in 64 bits: seed 5 gives the seeds 5, 10, …, 60, and a large int
    // seed times 12 cannot overflow.
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i].SetDiffuserSeed (static_cast<std::int64_t> (lateDiffusionSeed) * static_cast<std::int64_t> (i + 1), lineCrossSeed);
}

void ReverbChannel::UpdateLines() noexcept
{
    const auto parameter = [this] (Parameter p) { return parameters[static_cast<size_t> (p)]; };

    std::array<double, 3 * kMaxLineCount> s;
    // Thirty-six values from the line seed and the cross seed: s[0..11] spread the delays,
    // s[12..23] the modulation depths and s[24..35] the modulation rates, one of each per line.
    AudioLib::ShaRandom::Generate (lineSeed, s, lineCrossSeed);

    // Milliseconds and seconds become samples here: 100 ms at 48000 Hz gives 4800 samples, and a 2
    // s decay gives 96000 samples.
    const int lineDelaySamples = static_cast<int> (parameter (Parameter::lineDelay) / 1000.0 * sampleRate);
    const double decaySamples = parameter (Parameter::lineDecay) * sampleRate;
    const double modBase = parameter (Parameter::lineModAmount) / 1000.0 * sampleRate;
    const double modRate = parameter (Parameter::lineModRate);
    const double lateAmount = parameter (Parameter::lateModAmount) / 1000.0 * sampleRate;
    const double lateRate = parameter (Parameter::lateModRate);

    for (size_t i = 0; i < lines.size(); ++i)
    {
        // A draw of 0.5 scales the depth and the rate by 0.85. The rate ends in cycles per sample,
        // so 1 Hz at 48000 Hz with that draw is about 1.8e-5.
        const double modAmount = (s[kMaxLineCount + i] * 0.3 + 0.7) * modBase;
        const double rate = (s[2 * kMaxLineCount + i] * 0.3 + 0.7) * modRate / sampleRate;
        // The spread delay, (s + 0.5) times the base, is 4800 samples for a draw of 0.5 and a
        // 4800-sample base. It is never shorter than the modulation depth plus two samples.
        const double delay = std::max (modAmount + 2.0, (s[i] + 0.5) * lineDelaySamples);

        // -60 dB over the decay time, from the unrounded delay. A decay of 0 gives -inf dB:
        // no feedback at all.
        const double feedback = std::pow (10.0, (delay / decaySamples * -60.0) / 20.0);

        // Worked feedback: a 4800-sample delay against a 96000-sample decay is -3 dB, a gain of
        // about 0.708 per pass.
        auto& line = lines[i];
        // The delay is truncated to whole samples here, while modAmount and rate stay fractional.
        line.SetDelay (static_cast<int> (delay), modAmount, rate);
        line.SetFeedback (feedback);
        line.GetDiffuser().SetModAmount (lateAmount);
        line.GetDiffuser().SetModRate (lateRate);
    }
}

void ReverbChannel::ClearBuffers() noexcept
{
    // Zeroes the channel's own chunk buffers as well as every stage, so no earlier signal survives
    // in work, lineSum or output.
    std::fill (work.begin(), work.end(), 0.0);
    std::fill (lineSum.begin(), lineSum.end(), 0.0);
    std::fill (output.begin(), output.end(), 0.0);
    lowPass.ClearBuffers();
    highPass.ClearBuffers();
    preDelay.ClearBuffers();
    multitap.ClearBuffers();
    earlyDiffuser.ClearBuffers();
    ForEachLine ([] (DelayLine& line) { line.ClearBuffers(); });
}

void ReverbChannel::DrawModulatorPhases (juce::Random& phaseSource) noexcept
{
    preDelay.ResetPhase (phaseSource);
    earlyDiffuser.ResetPhases (phaseSource);
    ForEachLine ([&] (DelayLine& line) { line.ResetPhases (phaseSource); });
}

void ReverbChannel::Process (const double* input, int numSamples) noexcept
{
    jassert (numSamples >= 1 && numSamples <= kMaxChunkSize);

    // The feedback lines decay into the subnormal range; flush it as the plug-in's block frame
    // does, so the channel behaves the same when it runs on its own.
    juce::ScopedNoDenormals noDenormals;

    const auto n = static_cast<size_t> (numSamples);
    double* w = work.data();

    // The filters write into work and never into input, because the dry mix at the end reads the
    // unfiltered input. The low-pass reads work only when the high-pass has already filled it;
    // with both filters off, the input is copied.
    if (highPassEnabled)
        highPass.Process (input, w, numSamples);

    if (lowPassEnabled)
        lowPass.Process (highPassEnabled ? w : input, w, numSamples);

    if (! highPassEnabled && ! lowPassEnabled)
        std::copy (input, input + n, w);

    // Inputs below about -90 dBFS (square below 1e-9) are silence, so a quiet input lets the
    // whole network settle to exact zeros.
    for (size_t i = 0; i < n; ++i)
        if (w[i] * w[i] < 1e-9)
            w[i] = 0.0;

    preDelay.Process (w, numSamples);
    const double* predelayed = preDelay.GetOutput();

    multitap.Process (predelayed, numSamples);
    const double* early = multitap.GetOutput();

    if (earlyDiffusionEnabled)
    {
        earlyDiffuser.Process (early, numSamples);
        early = earlyDiffuser.GetOutput();
    }

    // The pre-delay has already read the filtered input in work, so work is reused for the early
    // signal that every line reads. early still points at the stage's own output for the mix.
    std::copy (early, early + n, w);

    // Only the first numSamples values are used, so only they are zeroed before the active lines
    // add into them.
    std::fill (lineSum.begin(), lineSum.begin() + numSamples, 0.0);

    for (int l = 0; l < lineCount; ++l)
    {
        auto& line = lines[static_cast<size_t> (l)];
        // Each line produces this chunk's output without its damping; Damp below runs after all
        // active lines, over the same count.
        line.ProcessUndamped (w, numSamples);
        const double* lineOutput = line.GetOutput();

        for (size_t i = 0; i < n; ++i)
            lineSum[i] += lineOutput[i];
    }

    // The damping acts only on what each line feeds back at the next chunk.
    DelayLine::Damp (lines.data(), lineCount, numSamples);

    // 8 lines give about 0.354 and 1 line gives 1.0, so adding lines does not raise the tail in
    // proportion to their number.
    const double lineScale = 1.0 / std::sqrt (static_cast<double> (lineCount));

    // The dry term uses the unfiltered input; early is the diffuser's output when early diffusion
    // is on and the multi-tap's otherwise.
    for (size_t i = 0; i < n; ++i)
        output[i] = dryGain * input[i] + preDelayGain * predelayed[i] + earlyGain * early[i]
                    + lineGain * lineSum[i] * lineScale;
}
} // namespace CloudSeed
