// Renders one audio file through a MoravelAudioProcessor offline, the way a host bounces a
// track: stereo input and output buses, non-realtime mode, one prepareToPlay at the input's
// sample rate and the chosen block size, blocks with a play head, a tail after the input,
// then releaseResources. The processor's parameters are set by the caller beforehand.
//
// Memory stays constant whatever the length: the input is read and the output written block
// by block. The output goes to a hidden temporary file beside it and is renamed into place
// only when the whole render succeeded, so a failed or stopped render leaves no output. A
// float file gets the header fields that readers of non-PCM WAV expect (WavHeader.h).
// Everything runs on the calling thread.
#pragma once

#include "RenderOptions.h"
#include "processor/PluginProcessor.h"

#include <functional>

namespace velvra::cli
{
struct RenderProgress
{
    juce::int64 inputSamplesDone = 0, inputLength = 0, tailSamplesDone = 0;
    double sampleRate = 0.0;
};

struct RenderHooks
{
    std::function<bool()> shouldStop;                      // polled before every block
    std::function<void (const RenderProgress&)> progress; // after every block; may be empty
};

enum class RenderStatus
{
    done,
    failed,
    stopped
};

struct RenderOutcome
{
    RenderStatus status = RenderStatus::done;
    juce::String error; // one line, for RenderStatus::failed
};

// Seeds every random source of the processor (--seed), after the parameters are set and
// before prepareToPlay, so the same command renders the same samples.
void applySeed (MoravelAudioProcessor& processor, std::uint32_t seed);

RenderOutcome renderFile (MoravelAudioProcessor& processor, const RenderOptions& options, const RenderHooks& hooks);
} // namespace velvra::cli
