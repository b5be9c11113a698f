/*
 * Turns the renderer's argument list into a RenderOptions record plus one error line, and builds
 * the help and version text. parseInto walks the arguments once with an ArgumentReader. It sends
 * each option that takes a value to readValueOption, sets flags directly, and collects everything
 * else as file names. The checks that relate several options, and readFiles, run only after that
 * loop. Every step returns a Problem, and parsing stops at the first non-empty one, so exactly one
 * error line comes back; --set values are checked against the processor's parameters through
 * RenderParameters.
 */
#include "RenderOptions.h"

#include "NumberText.h"
#include "presets/FactoryPresets.h"
#include "editor/PluginEditor.h"
#include "processor/Utf8Text.h"

#include <cstring>

namespace velvra::cli
{
namespace
{
// Each step returns the problem it found as one line, or an empty string.
using Problem = juce::String;

// Used in both error messages and help text, so the limits print as short numbers. The limits
// passed in (1, 8192, 999, 3600) are whole numbers that a float holds exactly, so the narrowing
// loses nothing.
juce::String span (double low, double high)
{
    return formatNumber (float (low)) + " to " + formatNumber (float (high));
}

// A cursor over the argument list that keeps only a reference to it, so the list must outlive the
// reader. next() moves the cursor, which lets an option take the following argument as its value.
class ArgumentReader
{
public:
    explicit ArgumentReader (const juce::StringArray& argsToRead) : args (argsToRead) {}

    bool atEnd() const { return index >= args.size(); }
    juce::String next() { return args[index++]; }

    // The value of an option given as "--name value" or "--name=value"; empty when missing.
    std::optional<juce::String> valueOf (const std::optional<juce::String>& inlineValue)
    {
        // An inline value from "--name=value" wins, and the next argument is then left for the
        // loop. For example, "--bpm=120 in.wav" leaves in.wav as a file.
        if (inlineValue)
            return inlineValue;

        if (atEnd())
            return std::nullopt;

        // The next argument becomes the value whatever it looks like. "--tail --bpm" therefore
        // gives --tail the value "--bpm", which then fails as a number. This is also what lets a
        // negative number or a dash-led file name serve as a value.
        return next();
    }

private:
    const juce::StringArray& args;
    int index = 0;
};

// Covers both the integer and the decimal options. A missing parse result and a value outside the
// inclusive range low..high give the same message. target is written only on success. For example,
// "--bpm 0.5" parses, falls below kMinBpm 1, and reports "--bpm takes a tempo from … beats per
// minute, got '0.5'".
template <typename Number>
Problem readNumber (const std::optional<Number>& value, Number low, Number high, const juce::String& name,
                    const juce::String& what, const juce::String& text, Number& target)
{
    if (! value || *value < low || *value > high)
        return name + " takes " + what + ", got '" + text + "'";

    target = *value;
    return {};
}

juce::String suggestionText (const ParameterList& parameters, const juce::String& id)
{
    // closeParameterIds returns at most three IDs, best first. When nothing is close, the user is
    // pointed to the full list instead.
    const auto close = closeParameterIds (parameters, id);

    if (close.isEmpty())
        return " (--list-params shows them all)";

    return "; did you mean " + close.joinIntoString (", ") + "?";
}

Problem readSetting (const ParameterList& parameters, const juce::String& text, std::vector<ParameterSetting>& settings)
{
    // An index of -1 (no '=') and an index of 0 (an empty ID, as in "=3") are both rejected. The
    // text is split at the first '=' only, so everything after it, more '=' signs included,
    // becomes the value text.
    const int equals = text.indexOfChar ('=');
    if (equals <= 0)
        return "--set takes ID=VALUE, got '" + text + "'";

    const auto id = text.substring (0, equals).trim();
    const auto valueText = text.substring (equals + 1).trim();

    auto* parameter = findParameter (parameters, id);
    if (parameter == nullptr)
        return "unknown parameter '" + id + "'" + suggestionText (parameters, id);

    // Two checks give two different messages: text that names no value of this parameter at all,
    // and a value that reads but lies outside the range. Values are stored in plain units and
    // appended in command-line order, so a later --set of the same ID comes after an earlier one.
    const auto value = readPlainValue (*parameter, valueText);
    if (! value)
        return "'" + valueText + "' is not a value of " + id + " (range " + describeRange (*parameter) + ")";

    if (! isInRange (*parameter, *value))
        return id + "=" + valueText + " is outside the range " + describeRange (*parameter);

    settings.push_back ({ id, *value });
    return {};
}

Problem readFiles (const juce::StringArray& files, RenderOptions& options)
{
    // Up to two names are gathered before this check, so a third one is named in the error. Fewer
    // than two get a message that says which file is missing.
    if (files.size() > 2)
        return "unexpected argument '" + files[2] + "' (give one input and one output file)";

    if (files.size() < 2)
        return files.isEmpty() ? "missing input and output files (see --help)" : "missing output file (see --help)";

    if (files[0].isEmpty() || files[1].isEmpty())
        return "a file name is empty";

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    // Relative names resolve against the working directory at parse time, so the record holds
    // paths that later steps can use without knowing where the command ran.
    options.input = cwd.getChildFile (files[0]);
    options.output = cwd.getChildFile (files[1]);

    if (! options.output.hasFileExtension ("wav"))
        return "the output must be a .wav file, got '" + files[1] + "'";

    // Comparing linked targets as well catches an output that reaches the input through a symbolic
    // link, not only the same path written twice.
    if (options.output == options.input || options.output.getLinkedTarget() == options.input.getLinkedTarget())
        return "the output would replace the input '" + files[0] + "'";

    return {};
}

// "WIDTHxHEIGHT" in window pixels, inside the editor's size limits.
Problem readSnapshotSize (const juce::String& text, RenderOptions& options)
{
    using Editor = MoravelAudioProcessorEditor;
    // Each half must be a whole number with nothing around it. "900x560" gives 900 and 560.
    // "900x560x1" fails, because the second half is "560x1". Text with no 'x' at all fails on the
    // containsChar test even when the halves happen to parse.
    const auto width = parseInteger (text.upToFirstOccurrenceOf ("x", false, false));
    const auto height = parseInteger (text.fromFirstOccurrenceOf ("x", false, false));

    if (! text.containsChar ('x') || ! width || ! height || *width < Editor::kMinWidth || *width > Editor::kMaxWidth
        || *height < Editor::kMinHeight || *height > Editor::kMaxHeight)
        return "--size takes WIDTHxHEIGHT from " + juce::String (Editor::kMinWidth) + "x" + juce::String (Editor::kMinHeight)
               + " to " + juce::String (Editor::kMaxWidth) + "x" + juce::String (Editor::kMaxHeight) + ", got '" + text + "'";

    // Reached only after both sides are checked against the editor's limits, so the narrowing from
    // int64 to int cannot overflow.
    options.snapshotSize = std::pair { int (*width), int (*height) };
    return {};
}

// One option that takes a value; `value` is its text.
Problem readValueOption (const juce::String& name, const juce::String& value, const ParameterList& parameters,
                         RenderOptions& options)
{
    // Handles every name listed in parseInto's valueOptions. The branches return either the first
    // problem or an empty string, and parseInto stops at a non-empty one.
    if (name == "--set")
        return readSetting (parameters, value, options.settings);

    if (name == "--block")
    {
        juce::int64 blockSize = 0;
        auto problem = readNumber (parseInteger (value), juce::int64 (RenderOptions::kMinBlockSize),
                                   juce::int64 (RenderOptions::kMaxBlockSize), name,
                                   "a whole number of samples from " + span (RenderOptions::kMinBlockSize, RenderOptions::kMaxBlockSize), value, blockSize);
        // When readNumber fails it leaves blockSize untouched, so this assignment stores the
        // initial value before the problem is returned.
        options.blockSize = int (blockSize);
        return problem;
    }

    if (name == "--bpm")
    {
        double bpm = 0.0;
        auto problem = readNumber (parseDecimal (value), RenderOptions::kMinBpm, RenderOptions::kMaxBpm, name,
                                   "a tempo from " + span (RenderOptions::kMinBpm, RenderOptions::kMaxBpm) + " beats per minute", value, bpm);
        options.bpm = bpm;
        return problem;
    }

    if (name == "--tail")
    {
        double seconds = 0.0;
        // Zero seconds is allowed. An explicit tail of 0 renders nothing after the input ends.
        // Leaving --tail out keeps tailSeconds empty and selects the quiet-detection tail instead.
        auto problem = readNumber (parseDecimal (value), 0.0, RenderOptions::kMaxTailSeconds, name,
                                   "seconds from " + span (0.0, RenderOptions::kMaxTailSeconds), value, seconds);
        options.tailSeconds = seconds;
        return problem;
    }

    if (name == "--bits")
    {
        // The text is compared exactly, so "024", "+24" and "24.0" are rejected. That makes the
        // getIntValue below read only "24" or "32".
        if (value != "24" && value != "32")
            return name + " takes 24 or 32, got '" + value + "'";

        options.outputBits = value.getIntValue();
        return {};
    }

    if (name == "--state-in" || name == "--state-out" || name == "--preset-file")
    {
        if (value.isEmpty())
            return name + " needs a file";

        // The three file options share the emptiness check and the path resolution; only the field
        // that receives the path differs.
        auto& file = name == "--state-in" ? options.stateIn : name == "--state-out" ? options.stateOut : options.userPresetFile;
        file = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        return {};
    }

    if (name == "--snapshot")
    {
        // The path is stored before the extension is checked, and the ".png" test looks at the
        // resolved file's extension.
        options.snapshot = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        return value.isNotEmpty() && options.snapshot->hasFileExtension ("png")
                   ? Problem()
                   : "--snapshot takes a .png file, got '" + value + "'";
    }

    if (name == "--size")
        return readSnapshotSize (value, options);

    if (name == "--preset")
    {
        // Per the help text, findFactoryPreset accepts a preset's number or its name. An empty
        // result means no match, and it becomes the error.
        options.factoryPreset = findFactoryPreset (value);
        return options.factoryPreset ? Problem() : "unknown factory preset '" + value + "' (see --list-presets)";
    }

    // Every other name in valueOptions is handled by a branch above, so only --seed can reach this
    // point.
    jassert (name == "--seed");
    juce::int64 seed = 0;
    // The upper bound is the largest std::uint32_t, the same number the message spells out. The
    // cast to uint32 below is therefore exact.
    auto problem = readNumber (parseInteger (value), juce::int64 (0), juce::int64 (0xffffffffLL), name,
                               juce::String ("a whole number from 0 to 4294967295"), value, seed);
    options.seed = std::uint32_t (seed);
    return problem;
}

Problem parseInto (RenderOptions& options, const juce::StringArray& args, const ParameterList& parameters)
{
    // Only these names take a value, as "--name value" or "--name=value". Any other name is
    // matched against the flags below.
    static const juce::StringArray valueOptions { "--set", "--block", "--bpm", "--tail", "--bits", "--seed", "--preset",
                                                  "--state-in", "--state-out", "--preset-file", "--snapshot", "--size" };

    ArgumentReader reader (args);
    juce::StringArray files;
    bool noTempo = false, bpmGiven = false, onlyFiles = false;

    while (! reader.atEnd())
    {
        const auto arg = reader.next();

        // After "--", and for any argument not starting with '-', the argument is a file name. A
        // lone "-" also counts as a file.
        if (onlyFiles || ! arg.startsWith ("-") || arg == "-")
        {
            files.add (arg);
            continue;
        }

        if (arg == "--")
        {
            // "--" ends option parsing, so a file whose name starts with '-' can follow it.
            onlyFiles = true;
            continue;
        }

        const int equals = arg.indexOfChar ('=');
        // The split is at the first '='. For example, "--set=gain=3" gives the name "--set" and
        // the inline value "gain=3". readSetting then splits that at its own first '='. Requiring
        // equals > 0 keeps a name from being empty.
        const auto name = equals > 0 ? arg.substring (0, equals) : arg;
        const auto inlineValue = equals > 0 ? std::optional<juce::String> (arg.substring (equals + 1)) : std::nullopt;

        if (valueOptions.contains (name))
        {
            const auto value = reader.valueOf (inlineValue);
            if (! value)
                return name + " needs a value";

            if (auto problem = readValueOption (name, *value, parameters, options); problem.isNotEmpty())
                return problem;

            // This only remembers that a tempo was given. The conflict with --no-tempo is checked
            // after the loop, so the two options may appear in either order.
            bpmGiven = bpmGiven || name == "--bpm";
            continue;
        }

        // Each flag maps to a bool it sets. --no-tempo points at a local, because its effect,
        // clearing bpm, must wait until every option has been read.
        bool* flag = name == "-h" || name == "--help" ? &options.showHelp
                     : name == "--version"            ? &options.showVersion
                     : name == "--list-params"        ? &options.listParameters
                     : name == "--list-presets"       ? &options.listPresets
                     : name == "--no-tempo"           ? &noTempo
                                                      : nullptr;
        if (flag == nullptr)
            return "unknown option '" + name + "' (see --help)";

        // Flags take no value, so "--help=yes" is an error rather than being silently ignored.
        // Repeating a flag is harmless.
        if (inlineValue)
            return name + " takes no value";

        *flag = true;
    }

    // Checked before the help and version early exit, so these conflicts are reported even when
    // --help is also given.
    if (noTempo && bpmGiven)
        return "--bpm and --no-tempo exclude each other";

    // Clearing the default tempo makes the play head report no tempo at all.
    if (noTempo)
        options.bpm.reset();

    if (options.factoryPreset && options.userPresetFile)
        return "--preset and --preset-file exclude each other";

    // Help and version need no files. Extra file arguments are then accepted without complaint,
    // and the file checks below are skipped.
    if (options.showHelp || options.showVersion)
        return {};

    if (options.snapshotSize && ! options.snapshot)
        return "--size needs --snapshot";

    if (options.snapshot)
    {
        // In snapshot mode an input file is optional and there is never an output file, so
        // readFiles with its two-file rule is not used.
        if (files.size() > 1)
            return "--snapshot takes at most one audio file (played before painting), got '" + files[1] + "'";
        if (files.size() == 1)
            options.input = juce::File::getCurrentWorkingDirectory().getChildFile (files[0]);
        return {};
    }

    // Listing modes write no audio, so any file name here is reported as an error.
    if (options.listParameters || options.listPresets)
        return files.isEmpty() ? Problem()
                               : juce::String (options.listParameters ? "--list-params" : "--list-presets")
                                     + " takes no files, got '" + files[0] + "'";

    return readFiles (files, options);
}
} // namespace

// Skips argv[0]. Each argument is measured with strlen, so argv must hold argc null-terminated
// strings.
juce::StringArray commandLineArguments (int argc, const char* const* argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (stringFromUntrustedUtf8 (argv[i], std::strlen (argv[i])));
    return args;
}

// The error is empty on success. On failure the options record may already be partly filled by the
// arguments read before the problem.
ParsedOptions parseRenderOptions (const juce::StringArray& args, const ParameterList& parameters)
{
    ParsedOptions result;
    result.error = parseInto (result.options, args, parameters);
    return result;
}

// The default block size and tempo shown here come from a default-constructed RenderOptions, so
// the help text follows the struct's defaults. The tempo line dereferences bpm, which relies on
// that default being non-empty.
juce::String usageText (double processorTailSeconds)
{
    using Editor = MoravelAudioProcessorEditor;

    // GNU's layout ("or:" lines, options and their text two spaces apart), which help2man
    // turns into the man page.
    return "Usage: velvra-render [OPTION]... INPUT OUTPUT\n"
           "  or:  velvra-render [OPTION]... --list-params\n"
           "  or:  velvra-render [OPTION]... --snapshot FILE.png [--size WxH] [INPUT]\n"
           "  or:  velvra-render --list-presets | --help | --version\n"
           "\n"
           "Renders INPUT (WAV or AIFF, mono or stereo, any sample rate) through the Velvra\n"
           "processor offline, as a host would, and writes OUTPUT as a stereo WAV file at\n"
           "the input's sample rate. A mono input feeds both channels. The input is never\n"
           "changed; OUTPUT appears only when the whole render succeeded.\n"
           "\n"
           "Options:\n"
           "  --state-in F      start from a saved plug-in state (the bytes a host saves)\n"
           "  --preset P        start from factory preset P (its number or its name), after\n"
           "                    any --state-in; --set values apply on top of both\n"
           "  --preset-file F   start from the user preset file F (.mrp, as the editor saves\n"
           "                    it), after any --state-in; instead of --preset\n"
           "  --state-out F     save the plug-in state after a successful render\n"
           "  --set ID=VALUE    set a parameter before playback, in plain units; repeatable.\n"
           "                    A number in its range; a choice takes its index or its item\n"
           "                    name, a switch on/off or 1/0; values snap to the step\n"
           "  --block N         block size in samples, " + span (RenderOptions::kMinBlockSize, RenderOptions::kMaxBlockSize)
           + " (default " + juce::String (RenderOptions().blockSize) + ")\n"
           "  --bpm X           host tempo in beats per minute, " + span (RenderOptions::kMinBpm, RenderOptions::kMaxBpm)
           + " (default " + formatNumber (float (*RenderOptions().bpm)) + ")\n"
           "  --no-tempo        the host reports no tempo\n"
           "  --tail S          render exactly S seconds (" + span (0.0, RenderOptions::kMaxTailSeconds)
           + ") after the input ends;\n"
           "                    default: until the output stays below -90 dBFS for one\n"
           "                    second, at most " + formatNumber (float (processorTailSeconds)) + " s\n"
           "  --bits N          output samples: 32 (float, default) or 24 (integer)\n"
           "  --seed N          seed for the processor's random values, 0 to 4294967295, for\n"
           "                    renders that come out the same sample for sample every time\n"
           "  --list-params     list the parameters (ID, name, default, current value,\n"
           "                    range) after any preset and --set, and exit; values are\n"
           "                    rounded to each parameter's step, so --set takes them back\n"
           "  --list-presets    list the factory presets and exit\n"
           "  --snapshot F      paint the plug-in's editor, after any --state-in, preset and\n"
           "                    --set, into the PNG file F and exit; needs no display. Given\n"
           "                    an INPUT, plays it through first (no output is written), so\n"
           "                    the meters show the level it ends at\n"
           "  --size WxH        the editor's window size for --snapshot, "
           + juce::String (Editor::kMinWidth) + "x" + juce::String (Editor::kMinHeight) + " to "
           + juce::String (Editor::kMaxWidth) + "x" + juce::String (Editor::kMaxHeight) + "\n"
           "                    (default: the size in the --state-in state, else 900x560)\n"
           "  -h, --help        show this help and exit\n"
           "  --version         show the version and the licence and exit\n"
           "\n"
           "Exit status: 0 done, 1 the render failed, 2 bad command line, 128 + signal\n"
           "number when interrupted (SIGINT, SIGTERM).\n";
}

// JucePlugin_VersionString is a macro that JUCE's build setup defines.
juce::String versionText()
{
    // JUCE derives the version string from the CMake project version, as it does for the
    // plug-ins' own, so the renderer, the plug-ins and the packages report one number.
    return juce::String ("velvra-render ") + JucePlugin_VersionString + "\n"
           "Copyright (C) 2026 Moravel\n"
           "License AGPL-3.0-or-later: GNU Affero General Public License, version 3 or later.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}
} // namespace velvra::cli
