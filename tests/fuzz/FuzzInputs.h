// One input through each fuzzed entry point, with the properties that must hold whatever the
// bytes are. The libFuzzer targets (built by `make fuzz`) and the corpus regression tests of
// the normal suite share these, so every input the fuzzers kept is replayed on every test run.
// Each returns what went wrong, or an empty string. Thread: the caller's (the message thread).
#pragma once

#include "RenderOptions.h"
#include "plugin/PluginProcessor.h"
#include "plugin/UserPresetFiles.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace velvra::fuzz
{
// One block of noise through the prepared processor; whether every output sample is finite.
inline bool processNoiseBlock (MoravelAudioProcessor& processor, int seed)
{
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
                return false;
    return true;
}

// The bytes as a saved state restored into `processor`. Afterwards every parameter is inside
// its range, saving gives a block that restores to itself (a second save is byte-identical),
// and a block of noise comes out finite.
inline juce::String restoreState (MoravelAudioProcessor& processor, const std::uint8_t* data, std::size_t size)
{
    const int length = int (std::min<std::size_t> (size, std::numeric_limits<int>::max()));
    processor.setStateInformation (data, length);

    for (auto* parameter : processor.getParameters())
        if (const float value = parameter->getValue(); ! (value >= 0.0f && value <= 1.0f))
            return parameter->getName (64) + " is " + juce::String (value) + " after the restore";

    juce::MemoryBlock first, second;
    processor.getStateInformation (first);
    processor.setStateInformation (first.getData(), int (first.getSize()));
    processor.getStateInformation (second);
    if (first != second)
        return "the restored state does not save the same bytes twice";

    return processNoiseBlock (processor, length) ? juce::String() : juce::String ("the output is not finite after the restore");
}

// The bytes as a user preset file (".mrp") chosen in the preset menu: read by the editor's
// loader and, when it accepts them, handed to the parameter tree as the editor does. Afterwards
// the tree keeps its type, every parameter is inside its range and a block of noise comes out
// finite.
inline juce::String loadUserPreset (MoravelAudioProcessor& processor, const std::uint8_t* data, std::size_t size)
{
    auto& parameters = processor.parameterTree;
    const auto tree = parseUserPresetData (data, size, parameters.state.getType());
    if (! tree)
        return {};

    parameters.replaceState (*tree);
    if (parameters.state.getType() != juce::Identifier ("Parameters"))
        return "the parameter tree became " + parameters.state.getType().toString();

    for (auto* parameter : processor.getParameters())
        if (const float value = parameter->getValue(); ! (value >= 0.0f && value <= 1.0f))
            return parameter->getName (64) + " is " + juce::String (value) + " after loading the preset";

    return processNoiseBlock (processor, int (std::min<std::size_t> (size, 1 << 20)))
               ? juce::String()
               : juce::String ("the output is not finite after loading the preset");
}

// The bytes as a velvra-render command line, one argument per line. A command line that parses
// holds only values inside the renderer's limits and the parameters' ranges.
inline juce::String parseRenderCommandLine (const cli::ParameterList& parameters, const std::uint8_t* data, std::size_t size)
{
    juce::StringArray args;
    args.addLines (juce::String::fromUTF8 (reinterpret_cast<const char*> (data), int (std::min<std::size_t> (size, 1 << 16))));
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
