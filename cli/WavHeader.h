// The header of a 32-bit float WAV file the way its readers expect it. JUCE's WAV writer gives
// a float file of one or two channels a bare 16-byte fmt chunk and no fact chunk: sox warns on
// every read that the fmt chunk lacks its extended part (the cbSize field every non-PCM format
// carries), and libsndfile that a non-PCM file has no fact chunk (its length in frames).
//
// The writer puts a JUNK chunk before the fmt chunk as room for an RF64 header; this takes 14
// of its bytes for the two missing fields, so the samples stay where they are. An RF64 file
// (over 4 GiB), which the writer already gives the extensible fmt chunk, an integer file and
// any other layout are left as they are. Runs on the calling thread, on a closed file.
#pragma once

#include <juce_core/juce_core.h>

namespace velvra::cli
{
juce::Result completeFloatWavHeader (const juce::File& file);
} // namespace velvra::cli
