// The play head the renderer hands to the processor: transport playing from sample 0 in
// 4/4, with the tempo of the command line or, for --no-tempo, no tempo, bar or beat at all.
// The renderer moves it before each block; the processor reads it inside processBlock, on
// the same thread.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <optional>

namespace velvra::cli
{
class RenderPlayHead final : public juce::AudioPlayHead
{
public:
    RenderPlayHead (double sampleRateToUse, std::optional<double> bpmToReport)
        : sampleRate (sampleRateToUse), bpm (bpmToReport)
    {
    }

    void moveTo (juce::int64 samplePosition) noexcept { position = samplePosition; }

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        const double seconds = double (position) / sampleRate;

        info.setIsPlaying (true);
        info.setTimeInSamples (position);
        info.setTimeInSeconds (seconds);

        if (bpm)
        {
            const double beats = seconds * *bpm / 60.0;
            info.setBpm (*bpm);
            info.setTimeSignature (TimeSignature { 4, 4 });
            info.setPpqPosition (beats);
            info.setPpqPositionOfLastBarStart (std::floor (beats / 4.0) * 4.0);
            info.setBarCount (juce::int64 (beats / 4.0));
        }

        return info;
    }

private:
    double sampleRate;
    std::optional<double> bpm;
    juce::int64 position = 0;
};
} // namespace velvra::cli
