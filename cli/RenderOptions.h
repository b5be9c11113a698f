// The command line of velvra-render, read into a plain record. Parsing checks every option
// and every --set against the processor's parameters and reports the first problem as one
// line of text; it opens no file and renders nothing. Message thread.
#pragma once

#include "RenderParameters.h"
#include "dsp/common/TempoSync.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace velvra::cli
{
struct ParameterSetting
{
    juce::String id;
    float value = 0.0f; // plain units, inside the parameter's range
};

struct RenderOptions
{
    static constexpr int kMinBlockSize = 1, kMaxBlockSize = 8192;
    static constexpr double kMinBpm = 1.0, kMaxBpm = 999.0;
    static constexpr double kMaxTailSeconds = 3600.0;

    bool showHelp = false;
    bool showVersion = false;
    bool listParameters = false;
    bool listPresets = false;
    std::optional<int> factoryPreset;    // applied before the --set values
    std::optional<juce::File> userPresetFile; // a user preset (".mrp"), instead of a factory preset
    std::optional<juce::File> stateIn;   // a saved plug-in state, restored before the preset
    std::optional<juce::File> stateOut;  // where to save the state after a successful render
    juce::File input, output;
    int blockSize = 512;                 // samples per processBlock call
    // The host tempo; empty with --no-tempo, when the play head reports none. By default the
    // processor's own fallback tempo, so that both renders agree on synced times.
    std::optional<double> bpm = tempo::kDefaultTempo;
    std::optional<double> tailSeconds;   // empty: until one quiet second, at most the processor's tail
    int outputBits = 32;                 // 32: float samples; 24: integer samples
    std::optional<std::uint32_t> seed;   // makes the processor's random values reproducible
    std::vector<ParameterSetting> settings; // in command-line order; a later one wins

    // --snapshot: paint the editor into this PNG file instead of rendering, at this window size
    // (width, height); without one, at the size the plug-in state holds. With an input file it
    // is played through the processor first (no output), so the meters show its level.
    std::optional<juce::File> snapshot;
    std::optional<std::pair<int, int>> snapshotSize;
};

struct ParsedOptions
{
    RenderOptions options;
    juce::String error; // empty when the command line was good

    bool ok() const { return error.isEmpty(); }
};

// The arguments main receives, without the program name (argv[0]), each read as UTF-8 with
// U+FFFD for bytes that are not: what parseRenderOptions takes. The fuzz target turns its
// bytes into arguments through this too.
juce::StringArray commandLineArguments (int argc, const char* const* argv);

// args excludes the program name. Relative paths resolve against the working directory.
ParsedOptions parseRenderOptions (const juce::StringArray& args, const ParameterList& parameters);

juce::String usageText (double processorTailSeconds);

// What --version prints: the program's version (the plug-ins' own) and its licence.
juce::String versionText();
} // namespace velvra::cli
