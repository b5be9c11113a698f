// The renderer's command line read against the real processor's parameters: good command
// lines become the right options, bad ones give their one-line message, and --set values
// reach the raw values the processing code reads.
#include "RenderOptions.h"

#include "NumberText.h"

#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
using velvra::cli::parseRenderOptions;

// Each test gets its own real processor, so option parsing checks IDs, ranges and choice names
// against the parameters the plugin actually has.
class RenderOptionsTest : public ::testing::Test
{
protected:
    // Copies the arguments into a juce::StringArray in order and parses them with no program name
    // in front, unlike argv.
    velvra::cli::ParsedOptions parse (const std::vector<const char*>& args)
    {
        juce::StringArray list;
        for (auto* arg : args)
            list.add (arg);
        return parseRenderOptions (list, processor.getParameters());
    }

    // Supplies the parameter list to parse; tests that apply settings change this processor's
    // state, which the next test does not see.
    MoravelAudioProcessor processor;
};

TEST_F (RenderOptionsTest, BareFilesGiveTheDefaults)
{
    // Relative paths resolve against the current working directory, and the upper-case ".WAV"
    // still counts as a wav output.
    const auto parsed = parse ({ "in.wav", "sub/out.WAV" });
    ASSERT_TRUE (parsed.ok()) << parsed.error;

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto& options = parsed.options;
    EXPECT_EQ (options.input, cwd.getChildFile ("in.wav"));
    EXPECT_EQ (options.output, cwd.getChildFile ("sub/out.WAV"));
    EXPECT_EQ (options.blockSize, 512);
    ASSERT_TRUE (options.bpm.has_value());
    EXPECT_DOUBLE_EQ (*options.bpm, 120.0);
    EXPECT_FALSE (options.tailSeconds.has_value());
    EXPECT_EQ (options.outputBits, 32);
    EXPECT_FALSE (options.seed.has_value());
    EXPECT_TRUE (options.settings.empty());
    EXPECT_FALSE (options.showHelp || options.listParameters);
}

TEST_F (RenderOptionsTest, EveryOptionIsRead)
{
    // Both "--opt value" and "--opt=value" forms are used; "--" ends the options so "-in.aiff" is
    // taken as the input file, and the seed is the largest 32-bit unsigned value.
    const auto parsed = parse ({ "--block", "1", "--bpm=98.5", "--tail", "2.5", "--bits", "24", "--seed", "4294967295",
                                 "--preset", "wide tape slap", "--set", "reverb_decay=3.5", "--set=delay_style=old tape", "--set", "feedback_locked=off",
                                 "--set", "routing_mode=2", "--", "-in.aiff", "out.wav" });
    ASSERT_TRUE (parsed.ok()) << parsed.error;

    const auto& options = parsed.options;
    EXPECT_EQ (options.input.getFileName(), "-in.aiff");
    EXPECT_EQ (options.blockSize, 1);
    EXPECT_DOUBLE_EQ (*options.bpm, 98.5);
    EXPECT_DOUBLE_EQ (*options.tailSeconds, 2.5);
    EXPECT_EQ (options.outputBits, 24);
    EXPECT_EQ (*options.seed, 4294967295u);
    EXPECT_EQ (options.factoryPreset, 4);

    // Settings keep their command-line order; the choice name "old tape" arrives as its index 2
    // and the switch word "off" as 0.
    const std::vector<std::pair<juce::String, float>> expected { { "reverb_decay", 3.5f }, { "delay_style", 2.0f },
                                                                 { "feedback_locked", 0.0f }, { "routing_mode", 2.0f } };
    ASSERT_EQ (options.settings.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (options.settings[i].id, expected[i].first);
        EXPECT_FLOAT_EQ (options.settings[i].value, expected[i].second);
    }
}

TEST_F (RenderOptionsTest, ModesThatNeedNoFiles)
{
    // --no-tempo leaves bpm empty instead of the default 120.
    const auto noTempo = parse ({ "--no-tempo", "a.wav", "b.wav" });
    ASSERT_TRUE (noTempo.ok()) << noTempo.error;
    EXPECT_FALSE (noTempo.options.bpm.has_value());

    const auto help = parse ({ "--help" });
    EXPECT_TRUE (help.ok() && help.options.showHelp);

    // --list-params needs no files yet still reads and keeps the --set values.
    const auto list = parse ({ "--set", "wet_dry=0.5", "--list-params" });
    ASSERT_TRUE (list.ok()) << list.error;
    EXPECT_TRUE (list.options.listParameters);
    EXPECT_EQ (list.options.settings.size(), 1u);
}

TEST_F (RenderOptionsTest, BadCommandLinesGiveOneClearLine)
{
    // Each case pairs a command line with its exact message: "./a.wav" names the same file as
    // "a.wav", 4294967296 is one past the seed's top, and a near or partial ID lists its
    // suggestions.
    const std::vector<std::pair<std::vector<const char*>, juce::String>> cases {
        { {}, "missing input and output files (see --help)" },
        { { "a.wav" }, "missing output file (see --help)" },
        { { "a.wav", "b.wav", "c.wav" }, "unexpected argument 'c.wav' (give one input and one output file)" },
        { { "a.wav", "b.aiff" }, "the output must be a .wav file, got 'b.aiff'" },
        { { "a.wav", "./a.wav" }, "the output would replace the input 'a.wav'" },
        { { "--frobnicate", "a.wav", "b.wav" }, "unknown option '--frobnicate' (see --help)" },
        { { "--no-tempo=yes", "a.wav", "b.wav" }, "--no-tempo takes no value" },
        { { "a.wav", "b.wav", "--block" }, "--block needs a value" },
        { { "--block", "0", "a.wav", "b.wav" }, "--block takes a whole number of samples from 1 to 8192, got '0'" },
        { { "--block", "8193", "a.wav", "b.wav" }, "--block takes a whole number of samples from 1 to 8192, got '8193'" },
        { { "--block", "64k", "a.wav", "b.wav" }, "--block takes a whole number of samples from 1 to 8192, got '64k'" },
        { { "--bpm", "0", "a.wav", "b.wav" }, "--bpm takes a tempo from 1 to 999 beats per minute, got '0'" },
        { { "--bpm", "inf", "a.wav", "b.wav" }, "--bpm takes a tempo from 1 to 999 beats per minute, got 'inf'" },
        { { "--bpm", "100", "--no-tempo", "a.wav", "b.wav" }, "--bpm and --no-tempo exclude each other" },
        { { "--tail", "-1", "a.wav", "b.wav" }, "--tail takes seconds from 0 to 3600, got '-1'" },
        { { "--bits", "16", "a.wav", "b.wav" }, "--bits takes 24 or 32, got '16'" },
        { { "--seed", "4294967296", "a.wav", "b.wav" }, "--seed takes a whole number from 0 to 4294967295, got '4294967296'" },
        { { "--set", "reverb_decay", "a.wav", "b.wav" }, "--set takes ID=VALUE, got 'reverb_decay'" },
        { { "--set", "reverb_decy=3", "a.wav", "b.wav" }, "unknown parameter 'reverb_decy'; did you mean reverb_decay?" },
        { { "--set", "decay=3", "a.wav", "b.wav" }, "unknown parameter 'decay'; did you mean reverb_decay?" },
        { { "--set", "tap_time_ms=3", "a.wav", "b.wav" }, "unknown parameter 'tap_time_ms'; did you mean tap1_time_ms, tap2_time_ms?" },
        { { "--set", "qqq=3", "a.wav", "b.wav" }, "unknown parameter 'qqq' (--list-params shows them all)" },
        { { "--set", "reverb_decay=30", "a.wav", "b.wav" }, "reverb_decay=30 is outside the range 0.1 to 20" },
        { { "--set", "tap2_feedback=0.951", "a.wav", "b.wav" }, "tap2_feedback=0.951 is outside the range 0 to 0.95" },
        { { "--set", "delay_style=5", "a.wav", "b.wav" },
          "delay_style=5 is outside the range 0 to 4 (Digital, Studio Tape, Old Tape, Tube, Lo-Fi)" },
        { { "--set", "reverb_decay=long", "a.wav", "b.wav" }, "'long' is not a value of reverb_decay (range 0.1 to 20)" },
        { { "--set", "master_bypass=maybe", "a.wav", "b.wav" }, "'maybe' is not a value of master_bypass (range 0 to 1 (off, on))" },
        { { "--list-params", "a.wav" }, "--list-params takes no files, got 'a.wav'" },
        { { "--list-presets", "a.wav" }, "--list-presets takes no files, got 'a.wav'" },
        { { "--preset", "15", "a.wav", "b.wav" }, "unknown factory preset '15' (see --list-presets)" },
        { { "--snapshot", "e.png", "a.wav", "b.wav" }, "--snapshot takes at most one audio file (played before painting), got 'b.wav'" },
        { { "--preset", "Not a Preset", "a.wav", "b.wav" }, "unknown factory preset 'Not a Preset' (see --list-presets)" },
    };

    // Every bad command line must give exactly its message and never a line break, so the error
    // prints as a single line.
    for (const auto& [args, message] : cases)
    {
        const auto parsed = parse (args);
        EXPECT_EQ (parsed.error, message);
        EXPECT_FALSE (parsed.error.containsAnyOf ("\r\n"));
    }
}

// Arguments as main receives them, with bytes that are not UTF-8 (a lead byte without its
// continuation, a stray continuation byte, a truncated sequence at the end): each is read into
// a well-formed string with U+FFFD for what was not UTF-8, and the command line fails with its
// one line.
TEST_F (RenderOptionsTest, ArgumentsThatAreNotUtf8AreReadSafely)
{
    // The literal is split after "\xe0" so the hex escape stops there rather than swallowing the
    // following "c"; the first element stands for the program name.
    const char* argv[] { "velvra-render", "--set", "reverb_d\xe0" "cya=3\x8ein.wav", "in\xff.wav", "out.wav\xf0\x9f" };
    const auto args = velvra::cli::commandLineArguments (static_cast<int> (std::size (argv)), argv);

    // Four of the five entries come back, since the program name is dropped.
    ASSERT_EQ (args.size(), 4);
    EXPECT_EQ (args[0], "--set");
    // The lone invalid byte in "in\xff.wav" becomes the replacement character, leaving the rest of
    // the name as given.
    EXPECT_EQ (args[2], juce::String::fromUTF8 ("in\xef\xbf\xbd.wav"));
    for (const auto& arg : args)
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (arg.toRawUTF8(), static_cast<int> (arg.getNumBytesAsUTF8())));

    const auto parsed = parseRenderOptions (args, processor.getParameters());
    // Either message is accepted, since the garbled ID may be rejected as malformed or as unknown;
    // only the failure and its single line are fixed.
    EXPECT_TRUE (parsed.error.startsWith ("--set takes ID=VALUE") || parsed.error.startsWith ("unknown parameter")) << parsed.error;
    EXPECT_FALSE (parsed.error.containsAnyOf ("\r\n"));
}

// The values of --set must arrive where the processing code reads them, snapped like a
// host's automation, with choices by name and switches by word.
TEST_F (RenderOptionsTest, SettingsReachTheRawValues)
{
    // reverb_decay is given twice, tap1_division off its step, reverb_style by name and
    // master_bypass by word.
    const auto parsed = parse ({ "--set", "reverb_decay=3.5", "--set", "tap1_division=5.4", "--set", "reverb_style=hall",
                                 "--set", "master_bypass=on", "--set", "tap1_lpf=1000", "--set", "reverb_decay=7",
                                 "a.wav", "b.wav" });
    ASSERT_TRUE (parsed.ok()) << parsed.error;

    const auto& parameters = processor.getParameters();
    // Settings are applied in order through setPlainValue, so a later one for the same ID
    // overwrites an earlier one; findParameter's result is dereferenced because parsing already
    // accepted every ID.
    for (const auto& setting : parsed.options.settings)
        velvra::cli::setPlainValue (*velvra::cli::findParameter (parameters, setting.id), setting.value);

    // Reads the value the processing code loads from the parameter tree, not the parameter
    // object's own getter.
    auto raw = [this] (const char* id) { return processor.parameterTree.getRawParameterValue (id)->load(); };
    EXPECT_NEAR (raw ("reverb_decay"), 7.0f, 1.0e-4f); // the later setting wins
    // 5.4 has snapped to the step at 5.
    EXPECT_FLOAT_EQ (raw ("tap1_division"), 5.0f);
    EXPECT_FLOAT_EQ (raw ("reverb_style"), 2.0f);
    EXPECT_FLOAT_EQ (raw ("master_bypass"), 1.0f);
    EXPECT_NEAR (raw ("tap1_lpf"), 1000.0f, 1.0e-3f);
}

// What --list-params prints must go back into --set as it stands: each value lands on the
// step it was on, and a float reads as its step's decimal (4, not 3.9999998). Every parameter
// is checked at its default and at points across its range, skewed ones included.
TEST_F (RenderOptionsTest, ListedValuesPasteBackIntoSet)
{
    // Every parameter is treated as a RangedAudioParameter; the results are dereferenced without a
    // null check.
    const auto& parameters = processor.getParameters();
    auto ranged = [] (juce::AudioProcessorParameter* p) { return dynamic_cast<juce::RangedAudioParameter*> (p); };

    // ID -> the first word of a column (a choice's index stands before its name), the column
    // running from its heading to the next one.
    auto readColumn = [] (const juce::String& listing, const char* heading, const char* nextHeading)
    {
        // trimEnd drops trailing line breaks so addLines makes no empty last row, which would add
        // an entry under an empty ID.
        juce::StringArray lines;
        lines.addLines (listing.trimEnd());
        // The heading row gives the character offsets that bound the column in every later row.
        const int start = lines[0].indexOf (heading), end = lines[0].indexOf (nextHeading);
        std::map<juce::String, juce::String> values;
        // The key is a row's first word (its ID); the value is the column's trimmed text up to its
        // first space, so a choice cell like "2 Old Tape" yields "2".
        for (int i = 1; i < lines.size(); ++i)
            values[lines[i].upToFirstOccurrenceOf (" ", false, false)]
                = lines[i].substring (start, end).trim().upToFirstOccurrenceOf (" ", false, false);
        return values;
    };

    // Normalised positions at both ends and at off-centre points, so skewed ranges are tested away
    // from their middle too.
    for (const float position : { 0.0f, 0.29f, 0.5f, 0.71f, 1.0f })
    {
        // Moving every parameter before listing makes the CURRENT column differ from DEFAULT
        // except where a value falls on its default.
        for (auto* parameter : parameters)
            ranged (parameter)->setValueNotifyingHost (position);

        const auto listing = velvra::cli::formatParameterList (parameters);

        for (const bool current : { true, false })
        {
            SCOPED_TRACE (juce::String (current ? "CURRENT" : "DEFAULT") + " at " + juce::String (position));
            // The listing runs DEFAULT, CURRENT, RANGE, so each column ends where the next heading
            // starts.
            const auto column = current ? readColumn (listing, "CURRENT", "RANGE") : readColumn (listing, "DEFAULT", "CURRENT");

            // The strings are all built first and only then pointed to, so their c_str pointers
            // stay valid while args holds them.
            std::vector<std::string> settings;
            for (const auto& [id, text] : column)
                settings.push_back ((id + "=" + text).toStdString());
            // --list-params lets the command line parse with no files.
            std::vector<const char*> args { "--list-params" };
            for (const auto& setting : settings)
                args.insert (args.end(), { "--set", setting.c_str() });

            const auto parsed = parse (args);
            ASSERT_TRUE (parsed.ok()) << parsed.error;
            // One setting per parameter shows that every row of the column was read.
            ASSERT_EQ (parsed.options.settings.size(), size_t (parameters.size()));

            // A fresh processor receives the values, so each landed value comes only from the
            // pasted text.
            MoravelAudioProcessor target;
            const auto& targetParameters = target.getParameters();
            for (const auto& setting : parsed.options.settings)
                velvra::cli::setPlainValue (*velvra::cli::findParameter (targetParameters, setting.id), setting.value);

            // Parameters are paired by index, which relies on both processors listing them in the
            // same order; the ID only labels failures.
            for (int i = 0; i < parameters.size(); ++i)
            {
                auto* source = ranged (parameters[i]);
                const auto id = source->getParameterID();
                auto* landed = ranged (targetParameters[i]);
                // Plain values must match exactly, so the printed text lands on the same step, not
                // just near it.
                EXPECT_EQ (landed->convertFrom0to1 (landed->getValue()),
                           source->convertFrom0to1 (current ? source->getValue() : source->getDefaultValue())) << id;

                // A float's text is a point of its step grid written as a decimal, the grid
                // taken from the range's own decimals (0.01, not the float 0.0099999998).
                if (dynamic_cast<juce::AudioParameterFloat*> (source) != nullptr)
                {
                    const auto& range = source->getNormalisableRange();
                    const auto text = column.at (id);
                    // Counts steps from the range start in the decimals formatNumber prints; with
                    // start 0.1, interval 0.01 and text "3.5" it gives (3.5 - 0.1) / 0.01 = 340,
                    // which must be whole within 1e-6.
                    const double steps = (text.getDoubleValue() - velvra::cli::formatNumber (range.start).getDoubleValue())
                                         / velvra::cli::formatNumber (range.interval).getDoubleValue();
                    EXPECT_NEAR (steps, std::round (steps), 1.0e-6) << id << " printed as " << text;
                }
            }
        }
    }
}
} // namespace
