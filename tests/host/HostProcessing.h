// Drives a hosted plug-in the way a DAW's render does: the main stereo input is fed from a
// test signal in blocks of varied sizes up to the prepared block size, every other input
// channel (a sidechain) is silent, and the main stereo output is collected. Parameter
// changes a host makes reach the plug-in with the next block; values the plug-in reports
// back may arrive through the message loop, so `settle` runs both. Message thread.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <span>

namespace hostcheck
{
inline constexpr double kSampleRate = 48000.0;
inline constexpr int kMaxBlockSize = 512;

// Asks for a stereo main input and output, every other bus as the host found it; false
// when the plug-in refuses them.
bool useStereoMainBuses (juce::AudioPluginInstance&);

// Independent white noise on each channel, uniform in [-amplitude, amplitude].
juce::AudioBuffer<float> makeNoise (double seconds, float amplitude, juce::int64 seed);

// A sine of `leftHz` on the left channel and `rightHz` on the right, so a swap shows.
juce::AudioBuffer<float> makeSine (double seconds, float amplitude, double leftHz, double rightHz);

// `first` followed by `second`, both stereo.
juce::AudioBuffer<float> concatenate (const juce::AudioBuffer<float>& first, const juce::AudioBuffer<float>& second);

// Processes a stereo `input` through the prepared plug-in in blocks of varied sizes up to the
// prepared one; returns its main stereo output.
juce::AudioBuffer<float> render (juce::AudioPluginInstance&, const juce::AudioBuffer<float>& input);

// The same with the block sizes given (taken in turn); beforeBlock (firstSample), when set,
// runs before each block (where a host moves its play head).
juce::AudioBuffer<float> render (juce::AudioPluginInstance&, const juce::AudioBuffer<float>& input,
                                 std::span<const int> blockSizes, const std::function<void (int)>& beforeBlock);

// Runs the message loop for `milliseconds`.
void pumpMessages (int milliseconds);

// A few blocks of silence and a turn of the message loop, so changes land both ways.
void settle (juce::AudioPluginInstance&);
} // namespace hostcheck
