// What a strict host checks on every block a plug-in returns: each sample finite, none
// subnormal (a denormal left in the output slows every stage after it), and the peak level.
// Gathered over a whole run so a test reports the first offending block once.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace velvra::test
{
struct OutputStats
{
    long samples = 0, nonFinite = 0, subnormal = 0;
    float peak = 0.0f;
    long firstBadSample = -1; // index into the run of the first non-finite or subnormal sample

    void add (const juce::AudioBuffer<float>& block, int numChannels = 2)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            for (int ch = 0; ch < juce::jmin (numChannels, block.getNumChannels()); ++ch)
            {
                const float x = block.getSample (ch, i);
                if (! std::isfinite (x))
                    noteBad (nonFinite, i);
                else if (std::fpclassify (x) == FP_SUBNORMAL)
                    noteBad (subnormal, i);
                else
                    peak = std::max (peak, std::abs (x));
            }
        }
        samples += block.getNumSamples();
    }

    bool clean (float peakLimit) const noexcept { return nonFinite == 0 && subnormal == 0 && peak <= peakLimit; }

    juce::String describe() const
    {
        return juce::String (nonFinite) + " non-finite, " + juce::String (subnormal) + " subnormal (first at sample "
               + juce::String (firstBadSample) + "), peak " + juce::String (peak, 3) + " over " + juce::String (samples)
               + " samples";
    }

private:
    void noteBad (long& counter, int indexInBlock)
    {
        if (firstBadSample < 0)
            firstBadSample = samples + indexInBlock;
        ++counter;
    }
};

// True in builds instrumented by AddressSanitizer or ThreadSanitizer, which run several times
// slower: long tests shorten their signals there.
constexpr bool isSanitizedBuild()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
    #else
    return false;
    #endif
#else
    return false;
#endif
}
} // namespace velvra::test
