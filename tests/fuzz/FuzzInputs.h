// One input through each fuzzed entry point, with the properties that must hold whatever the
// bytes are. The libFuzzer targets (built by `make fuzz`) and the corpus regression tests of
// the normal suite share these, so every input the fuzzers kept is replayed on every test run.
// Each returns what went wrong, or an empty string. Thread: the caller's (the message thread).
#pragma once

#include "RenderOptions.h"
#include "processor/ParameterStateRestore.h"
#include "processor/PluginProcessor.h"
#include "presets/UserPresetFiles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace velvra::fuzz
{
// Every parameter inside its range, and a block of noise processed to finite samples.
inline juce::String checkParametersAndOutput (MoravelAudioProcessor& processor, int seed)
{
    for (auto* parameter : processor.getParameters())
        if (const float value = parameter->getValue(); ! (value >= 0.0f && value <= 1.0f))
            return parameter->getName (64) + " is " + juce::String (value);

    juce::AudioBuffer<float> block (2, 64);
    juce::Random random (seed);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < block.getNumSamples(); ++i)
            block.setSample (ch, i, random.nextFloat() - 0.5f);
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < block.getNumSamples(); ++i)
            if (! std::isfinite (block.getSample (ch, i)))
                return "the output is not finite";
    return {};
}

// The bytes as a saved state restored into `processor`. Afterwards every parameter is inside
// its range, saving gives a block that restores to itself (a second save is byte-identical),
// and a block of noise comes out finite.
inline juce::String restoreState (MoravelAudioProcessor& processor, const std::uint8_t* data, std::size_t size)
{
    const int length = int (std::min<std::size_t> (size, std::numeric_limits<int>::max()));
    processor.setStateInformation (data, length);

    if (const auto problem = checkParametersAndOutput (processor, length); problem.isNotEmpty())
        return problem + " after the restore";

    juce::MemoryBlock first, second;
    processor.getStateInformation (first);
    processor.setStateInformation (first.getData(), int (first.getSize()));
    processor.getStateInformation (second);
    if (first != second)
        return "the restored state does not save the same bytes twice";

    return {};
}

// The bytes as a user preset file, loaded as the editor's preset menu and the renderer's
// --preset-file load it. A file the loader accepts gives a tree of the live tree's type, and
// afterwards every parameter is inside its range and a block of noise comes out finite.
inline juce::String loadUserPreset (MoravelAudioProcessor& processor, const std::uint8_t* data, std::size_t size)
{
    const auto type = processor.parameterTree.state.getType();
    const auto tree = parseUserPresetData (data, size, type);
    if (! tree)
        return {};
    if (tree->getType() != type)
        return "a preset tree of type " + tree->getType().toString();

    replaceParameterState (processor.parameterTree, *tree);
    if (const auto problem = checkParametersAndOutput (processor, int (size)); problem.isNotEmpty())
        return problem + " after loading the preset";
    return {};
}

// The bytes as a velvra-render command line, one argument per line, turned into arguments as
// main turns its argv: each line a zero-terminated byte string (cut at a zero byte, as the
// operating system would), then commandLineArguments. A command line that parses holds only
// values inside the renderer's limits and the parameters' ranges.
inline juce::String parseRenderCommandLine (const cli::ParameterList& parameters, const std::uint8_t* data, std::size_t size)
{
    const std::string bytes (reinterpret_cast<const char*> (data), std::min<std::size_t> (size, 1 << 16));
    std::vector<std::string> lines { "velvra-render" };
    for (std::size_t start = 0; start <= bytes.size();)
    {
        const auto end = std::min (bytes.find ('\n', start), bytes.size());
        lines.push_back (bytes.substr (start, end - start).c_str()); // up to a zero byte
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const auto& line : lines)
        argv.push_back (line.c_str());

    const auto args = cli::commandLineArguments (static_cast<int> (argv.size()), argv.data());
    const auto parsed = cli::parseRenderOptions (args, parameters);
    if (! parsed.ok())
        return parsed.error.isEmpty() || parsed.error.containsChar ('\n') ? "an error that is not one line" : juce::String();

    const auto& o = parsed.options;
    if (o.blockSize < cli::RenderOptions::kMinBlockSize || o.blockSize > cli::RenderOptions::kMaxBlockSize)
        return "block size " + juce::String (o.blockSize) + " accepted";
    if (o.bpm && ! (*o.bpm >= cli::RenderOptions::kMinBpm && *o.bpm <= cli::RenderOptions::kMaxBpm))
        return "tempo " + juce::String (*o.bpm) + " accepted";
    if (o.tailSeconds && ! (*o.tailSeconds >= 0.0 && *o.tailSeconds <= cli::RenderOptions::kMaxTailSeconds))
        return "tail " + juce::String (*o.tailSeconds) + " accepted";
    for (const auto& setting : o.settings)
    {
        const auto* parameter = cli::findParameter (parameters, setting.id);
        if (parameter == nullptr)
            return "unknown parameter " + setting.id + " accepted";
        const auto range = parameter->getNormalisableRange();
        if (! (setting.value >= range.start && setting.value <= range.end))
            return setting.id + " = " + juce::String (setting.value) + " accepted";
    }
    return {};
}
} // namespace velvra::fuzz
