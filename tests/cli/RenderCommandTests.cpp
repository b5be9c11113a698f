// velvra-render run as a program on small generated files: what it writes (rate, length,
// channels, sample format, tail), and that every bad input fails with one line on stderr,
// a non-zero exit, no output file and the input untouched. Nothing here assumes what the
// processor does to the sound.
#include "presets/FactoryPresets.h"
#include "processor/PluginProcessor.h"
#include "presets/UserPresetFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// What a child run reports. The defaults (-1 and empty text) come back when the program could not
// be started, and -1 fails every exit-code check.
struct RunResult
{
    int exitCode = -1;
    juce::String text; // the stream that was asked for
};

// Collects everything the requested streams print, then waits at most 60 s for the exit code.
RunResult runProgram (const juce::StringArray& command, int streams)
{
    juce::ChildProcess process;
    if (! process.start (command, streams))
        return {};

    RunResult result;
    result.text = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    result.exitCode = int (process.getExitCode());
    return result;
}

// Prefixes the render program's path, fixed at build time by VELVRA_RENDER_PATH. It reads stderr
// alone by default, because the failure tests check the one error line there.
RunResult runRender (const juce::StringArray& args, int streams = juce::ChildProcess::wantStdErr)
{
    juce::StringArray command { VELVRA_RENDER_PATH };
    command.addArray (args);
    return runProgram (command, streams);
}

// An unreadable file leaves channels and rate at 0, which fails the format checks of every test
// that reads it.
struct AudioFacts
{
    int channels = 0;
    double sampleRate = 0.0;
    juce::int64 length = 0;
    int bits = 0;
    bool isFloat = false;
    bool finite = true;
    float lastSecondPeak = 0.0f; // largest magnitude in the final second
};

AudioFacts readFacts (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return {};

    // The brace order follows the field order (channels, rate, length, bits, float). finite and
    // lastSecondPeak keep their defaults until the scan below.
    AudioFacts facts { int (reader->numChannels), reader->sampleRate, reader->lengthInSamples,
                       int (reader->bitsPerSample), reader->usesFloatingPointData };

    juce::AudioBuffer<float> audio (int (reader->numChannels), int (reader->lengthInSamples));
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);

    // The first sample of the final second, clamped to 0 for a file shorter than a second. For
    // example, 12000 samples at 8000 Hz give 4000.
    const auto lastSecondStart = std::max<juce::int64> (0, facts.length - juce::int64 (facts.sampleRate));
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const float sample = audio.getSample (ch, i);
            // Once any sample on any channel is NaN or infinite, finite stays false for the rest
            // of the scan.
            facts.finite = facts.finite && std::isfinite (sample);
            if (i >= lastSecondStart)
                facts.lastSecondPeak = std::max (facts.lastSecondPeak, std::abs (sample));
        }

    return facts;
}

class RenderCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A name of its own, as the tests run in parallel processes.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("velvra-render-test-" + juce::Uuid().toString());
        // Asserting here stops the test before any file is written into a folder that could not be
        // made.
        ASSERT_TRUE (folder.createDirectory());
    }

    // Removes the folder with whatever the renders left in it, failed or not.
    void TearDown() override { folder.deleteRecursively(); }

    // A sine at -6 dBFS, ending abruptly on a loud sample.
    juce::File writeInput (const juce::String& name, int channels, double sampleRate, int length, int bits = 16)
    {
        const auto file = folder.getChildFile (name);
        std::unique_ptr<juce::AudioFormat> format;
        // Only an .aiff name gives AIFF. Every other name gets WAV.
        if (file.hasFileExtension ("aiff"))
            format = std::make_unique<juce::AiffAudioFormat>();
        else
            format = std::make_unique<juce::WavAudioFormat>();

        juce::AudioBuffer<float> audio (channels, length);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < length; ++i)
                audio.setSample (ch, i, 0.5f * float (std::sin (2.0 * juce::MathConstants<double>::pi * 441.0 * (i + 10) / sampleRate)));

        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format->createWriterFor (stream.get(), sampleRate, juce::uint32 (channels), bits, {}, 0));
        if (writer != nullptr)
        {
            // The writer owns the stream only once it exists, so the pointer is released only
            // then. Without a writer, the unique_ptr closes the stream and the file holds no
            // audio.
            stream.release();
            writer->writeFromAudioSampleBuffer (audio, 0, length);
        }
        return file;
    }

    // Sorted names, hidden files too: a temporary file left behind would show here.
    juce::String folderContents() const
    {
        juce::StringArray names;
        // Top level only, so the "sub" and "folder.wav" directories show by name alone.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());
        // Case-sensitive sort; the expected names are sorted the same way before comparing.
        names.sort (false);
        return names.joinIntoString (" ");
    }

    juce::File folder;
};

TEST_F (RenderCommandTest, KeepsRateAndLengthAndGivesStereo)
{
    struct Case
    {
        const char* input;
        int channels;
        double sampleRate;
        int length;
        const char* block;
        const char* tail;
        juce::int64 tailSamples;
    };

    // Expected tails are rate times seconds: 44100 × 0.25 = 11025 and 22050 × 0.5 = 11025.
    const Case cases[] {
        { "mono.wav", 1, 44100.0, 10000, "100", "0.25", 11025 },   // a partial last block
        { "stereo.aiff", 2, 48000.0, 4096, "1024", "0", 0 },       // whole blocks, no tail
        { "low.wav", 2, 22050.0, 3000, "8192", "0.5", 11025 },     // one block longer than the input
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input);
        const auto input = writeInput (c.input, c.channels, c.sampleRate, c.length);
        juce::MemoryBlock before;
        input.loadFileAsData (before);
        const auto output = folder.getChildFile ("out.wav");

        const auto run = runRender ({ "--block", c.block, "--tail", c.tail, input.getFullPathName(), output.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.text;
        EXPECT_TRUE (run.text.isEmpty()) << run.text; // stderr is no terminal: no progress

        const auto facts = readFacts (output);
        // A mono input still comes out as two channels.
        EXPECT_EQ (facts.channels, 2);
        EXPECT_DOUBLE_EQ (facts.sampleRate, c.sampleRate);
        EXPECT_EQ (facts.length, c.length + c.tailSamples);
        // With no --bits given, the output is 32-bit float.
        EXPECT_EQ (facts.bits, 32);
        EXPECT_TRUE (facts.isFloat);
        EXPECT_TRUE (facts.finite);

        juce::MemoryBlock after;
        input.loadFileAsData (after);
        // Byte-for-byte equal, so the render never writes to its input.
        EXPECT_TRUE (before == after);
        juce::StringArray expectedFiles { c.input, "out.wav" };
        expectedFiles.sort (false);
        // Just the input and out.wav, so no temporary file is left beside them.
        EXPECT_EQ (folderContents(), expectedFiles.joinIntoString (" "));

        // Both files go, so the next case's folder listing starts clean.
        ASSERT_TRUE (output.deleteFile());
        ASSERT_TRUE (input.deleteFile());
    }
}

// The default tail runs until one quiet second has been written, at most 30 s.
// --snapshot with an input plays it first: the input meter (the strip at the editor's left
// edge) is lit to the input's level, −9 dBFS here, and the played audio is written nowhere.
TEST_F (RenderCommandTest, SnapshotAfterPlayingAnInputShowsItsLevel)
{
    const auto input = writeInput ("in.wav", 2, 48000.0, 48000);
    const auto quiet = folder.getChildFile ("quiet.png"), played = folder.getChildFile ("played.png");

    // Taken without an input, as the unlit baseline for the same rows.
    ASSERT_EQ (runRender ({ "--snapshot", quiet.getFullPathName() }).exitCode, 0);
    const auto run = runRender ({ "--snapshot", played.getFullPathName(), input.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.text;
    EXPECT_EQ (folderContents(), "in.wav played.png quiet.png");

    // −9 dB fills trunc(520 × 31 / 40) = 403 of the strip's 520 rows, up to y = 157.
    const auto brightness = [] (const juce::File& png, int y) { return juce::ImageFileFormat::loadFrom (png).getPixelAt (5, y).getBrightness(); };
    // Column 5 lies in the meter strip. Row 300 is well inside the lit span from y = 157 down, 170
    // is 13 rows below its top and 140 is 17 above it, so the lit edge must fall between 140 and
    // 170.
    EXPECT_LT (brightness (quiet, 300), 0.3f);
    EXPECT_GT (brightness (played, 300), 0.5f);
    EXPECT_GT (brightness (played, 170), 0.5f);
    EXPECT_LT (brightness (played, 140), 0.3f);
}

TEST_F (RenderCommandTest, DefaultTailEndsOnAQuietSecond)
{
    // A low rate keeps the worst case small: the 30 s cap is 240000 samples at 8000 Hz.
    const double sampleRate = 8000.0;
    const auto input = writeInput ("in.wav", 1, sampleRate, 4000);
    const auto output = folder.getChildFile ("out.wav");

    const auto run = runRender ({ input.getFullPathName(), output.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.text;

    const auto facts = readFacts (output);
    const auto tail = facts.length - 4000;
    // The tail ends on a quiet second, so it is at least one second long.
    EXPECT_GE (tail, juce::int64 (sampleRate));
    EXPECT_LE (tail, juce::int64 (30.0 * sampleRate));
    EXPECT_TRUE (facts.finite);

    // A tail cut at the 30 s cap may end on sound, so the quiet check applies only below the cap.
    if (tail < juce::int64 (30.0 * sampleRate))
    {
        // -90 dB is a magnitude of about 3.16e-5.
        EXPECT_LT (facts.lastSecondPeak, std::pow (10.0f, -90.0f / 20.0f));
    }
}

TEST_F (RenderCommandTest, TwentyFourBitOnRequest)
{
    const auto input = writeInput ("in.wav", 2, 96000.0, 2000, 24);
    const auto output = folder.getChildFile ("out.wav");

    // Tempo and a reverb style are set too, so the 24-bit path runs with those options accepted.
    const auto run = runRender ({ "--bits", "24", "--tail", "0", "--bpm", "90", "--set", "reverb_style=Gated",
                                  input.getFullPathName(), output.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.text;

    const auto facts = readFacts (output);
    EXPECT_EQ (facts.bits, 24);
    EXPECT_FALSE (facts.isFloat);
    EXPECT_EQ (facts.channels, 2);
    // With --tail 0, the output is as long as the input.
    EXPECT_EQ (facts.length, 2000);
}

// Other readers take the output without complaint: sox warned on every read of a float file
// whose fmt chunk lacked the extended part that non-PCM formats carry.
TEST_F (RenderCommandTest, OutputReadsCleanlyInSox)
{
    const auto input = writeInput ("in.wav", 2, 44100.0, 3000);

    for (const juce::String bits : { "32", "24" })
    {
        SCOPED_TRACE (bits);
        const auto output = folder.getChildFile ("out" + bits + ".wav");
        const auto run = runRender ({ "--bits", bits, "--tail", "0", input.getFullPathName(), output.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.text;

        // sox is one of the packages scripts/bootstrap installs.
        const auto info = runProgram ({ "sox", "--i", output.getFullPathName() },
                                      juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
        EXPECT_EQ (info.exitCode, 0) << info.text;
        EXPECT_FALSE (info.text.containsIgnoreCase ("warn")) << info.text;
        // sox prints the sample count this way; 3000 is the input length with no tail.
        EXPECT_TRUE (info.text.contains ("= 3000 samples")) << info.text;
        EXPECT_TRUE (info.text.contains (bits == "32" ? "32-bit Floating Point PCM" : "24-bit Signed Integer PCM")) << info.text;

        const auto facts = readFacts (output); // and JUCE's own reader still
        EXPECT_EQ (facts.length, 3000);
        EXPECT_EQ (facts.isFloat, bits == "32");
    }
}

TEST_F (RenderCommandTest, BadInputFailsWithOneLineAndNoOutput)
{
    const auto wav = writeInput ("in.wav", 1, 44100.0, 1000);
    // Six channels, written as valid audio, for a layout the render refuses.
    writeInput ("six.wav", 6, 44100.0, 1000);
    // Text under an audio name, so only the contents can show it is not audio.
    folder.getChildFile ("notes.wav").replaceWithText ("not audio at all\n");
    folder.getChildFile ("sub").createDirectory();
    // A directory standing where the output file would go.
    folder.getChildFile ("folder.wav").createDirectory();

    auto path = [this] (const char* name) { return folder.getChildFile (name).getFullPathName(); };
    const auto out = path ("out.wav");

    // Each entry is one distinct bad command: missing, non-audio, directory or six-channel input;
    // an unwritable output; an unknown or out-of-range parameter; an option without its value; an
    // unknown option; a missing output argument; bad state or preset sources; and both preset
    // options at once.
    const std::vector<juce::StringArray> cases {
        { path ("missing.wav"), out },
        { path ("notes.wav"), out },
        { path ("sub"), out },
        { path ("six.wav"), out },
        { path ("in.wav"), path ("nowhere/out.wav") },
        { path ("in.wav"), path ("folder.wav") },
        { "--set", "reverb_decy=2", path ("in.wav"), out },
        { "--set", "reverb_decay=99", path ("in.wav"), out },
        { path ("in.wav"), out, "--block" },
        { "--tempo", "120", path ("in.wav"), out },
        { path ("in.wav") },
        { "--state-in", path ("missing.state"), path ("in.wav"), out },
        { "--state-in", path ("notes.wav"), path ("in.wav"), out },
        { "--preset", "Not a Preset", path ("in.wav"), out },
        { "--preset-file", path ("missing.mrp"), path ("in.wav"), out },
        { "--preset-file", path ("notes.wav"), path ("in.wav"), out },
        { "--preset", "1", "--preset-file", path ("in.wav"), path ("in.wav"), out },
    };

    juce::MemoryBlock before;
    wav.loadFileAsData (before);
    // Listing taken before any failed run, so each run can be checked to add nothing.
    const auto contents = folderContents();

    for (const auto& args : cases)
    {
        SCOPED_TRACE (args.joinIntoString (" "));
        const auto run = runRender (args);

        EXPECT_NE (run.exitCode, 0);
        EXPECT_TRUE (run.text.startsWith ("velvra-render: ")) << run.text;
        EXPECT_TRUE (run.text.endsWith ("\n"));
        // After trimming the final newline, no other newline may remain: exactly one line.
        EXPECT_EQ (run.text.trimEnd().indexOfChar ('\n'), -1) << run.text;
        EXPECT_EQ (folderContents(), contents);
    }

    juce::MemoryBlock after;
    wav.loadFileAsData (after);
    EXPECT_TRUE (before == after);
}

TEST_F (RenderCommandTest, SavedStateRendersLikeTheSettingsItCameFrom)
{
    // A render's settings saved with --state-out and rendered again with --state-in give
    // the same samples (every random source seeded).
    const auto input = writeInput ("in.wav", 2, 48000.0, 9600);
    auto path = [this] (const char* name) { return folder.getChildFile (name).getFullPathName(); };

    // "BIG Throw" is factory preset 12, the index the saved state is checked for below.
    const auto first = runRender ({ "--preset", "BIG Throw", "--set", "reverb_decay=7", "--seed", "9", "--tail", "0.5",
                                    "--state-out", path ("throw.state"), input.getFullPathName(), path ("a.wav") });
    ASSERT_EQ (first.exitCode, 0) << first.text;
    ASSERT_TRUE (folder.getChildFile ("throw.state").existsAsFile());

    // The saved state names the factory preset as the current preset.
    juce::MemoryBlock state;
    ASSERT_TRUE (folder.getChildFile ("throw.state").loadFileAsData (state));
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), int (state.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->getBoolAttribute ("savedPresetIsFactory"));
    EXPECT_EQ (xml->getIntAttribute ("savedPresetFactoryIndex"), 12);

    const auto second = runRender ({ "--state-in", path ("throw.state"), "--seed", "9", "--tail", "0.5",
                                     input.getFullPathName(), path ("b.wav") });
    ASSERT_EQ (second.exitCode, 0) << second.text;

    juce::MemoryBlock a, b;
    folder.getChildFile ("a.wav").loadFileAsData (a);
    folder.getChildFile ("b.wav").loadFileAsData (b);
    // 9600 stereo frames of 32-bit float are 76800 bytes. A larger file shows the render wrote the
    // input and its tail, so the equality below compares real audio.
    EXPECT_GT (a.getSize(), 9600u * 8u);
    EXPECT_TRUE (a == b);

    // A different preset does not match, so the comparison can tell settings apart.
    const auto third = runRender ({ "--preset", "Snare Slap", "--seed", "9", "--tail", "0.5", input.getFullPathName(), path ("c.wav") });
    ASSERT_EQ (third.exitCode, 0) << third.text;
    juce::MemoryBlock c;
    folder.getChildFile ("c.wav").loadFileAsData (c);
    // Same seed and tail with other settings must differ, or an equal pair would prove nothing.
    EXPECT_FALSE (a == c);
}

TEST_F (RenderCommandTest, UserPresetFileRendersLikeTheSettingsItCameFrom)
{
    // A preset saved from "BIG Throw" with a longer decay renders the samples of those settings.
    const auto input = writeInput ("in.wav", 2, 48000.0, 9600);
    auto path = [this] (const char* name) { return folder.getChildFile (name).getFullPathName(); };

    // Built in-process to write the preset file from the same settings the first render sets on
    // its command line.
    MoravelAudioProcessor source;
    velvra::applyFactoryPresetEntries (source.parameterTree, 12);
    // The parameter takes normalised values, so 7 s is converted to 0..1 before it is set.
    source.parameterTree.getParameter ("reverb_decay")->setValueNotifyingHost (
        source.parameterTree.getParameter ("reverb_decay")->convertTo0to1 (7.0f));
    const auto preset = folder.getChildFile ("Long Throw.mrp");
    ASSERT_TRUE (velvra::writeUserPreset (preset, source.parameterTree.copyState(), "Long Throw").wasOk());

    const auto fromSettings = runRender ({ "--preset", "BIG Throw", "--set", "reverb_decay=7", "--seed", "9", "--tail", "0.5",
                                           input.getFullPathName(), path ("a.wav") });
    const auto fromFile = runRender ({ "--preset-file", preset.getFullPathName(), "--seed", "9", "--tail", "0.5",
                                       "--state-out", path ("b.state"), input.getFullPathName(), path ("b.wav") });
    ASSERT_EQ (fromSettings.exitCode, 0) << fromSettings.text;
    ASSERT_EQ (fromFile.exitCode, 0) << fromFile.text;

    juce::MemoryBlock a, b;
    folder.getChildFile ("a.wav").loadFileAsData (a);
    folder.getChildFile ("b.wav").loadFileAsData (b);
    EXPECT_GT (a.getSize(), 9600u * 8u);
    // The preset file and the command-line settings must give identical bytes.
    EXPECT_TRUE (a == b);

    // The saved state names the preset file as the current preset.
    juce::MemoryBlock state;
    ASSERT_TRUE (folder.getChildFile ("b.state").loadFileAsData (state));
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), int (state.getSize()));
    ASSERT_NE (xml, nullptr);
    // The state stores the full path of the preset file used.
    EXPECT_EQ (xml->getStringAttribute ("savedPresetUserPath"), preset.getFullPathName());
    EXPECT_FALSE (xml->getBoolAttribute ("savedPresetIsFactory"));
}

TEST_F (RenderCommandTest, HelpVersionAndParameterList)
{
    const auto help = runRender ({ "--help" }, juce::ChildProcess::wantStdOut);
    EXPECT_EQ (help.exitCode, 0);
    EXPECT_TRUE (help.text.startsWith ("Usage: velvra-render"));

    // "NAME VERSION" on the first line, as help2man and packagers read it; the licence after.
    const auto version = runRender ({ "--version" }, juce::ChildProcess::wantStdOut);
    EXPECT_EQ (version.exitCode, 0);
    EXPECT_EQ (version.text.upToFirstOccurrenceOf ("\n", false, false), juce::String ("velvra-render ") + JucePlugin_VersionString);
    EXPECT_TRUE (version.text.contains ("AGPL-3.0-or-later")) << version.text;

    // The --set comes before --list-params, so the listing shows the changed value next to the
    // default.
    const auto list = runRender ({ "--set", "delay_style=Tube", "--list-params" }, juce::ChildProcess::wantStdOut);
    EXPECT_EQ (list.exitCode, 0);

    juce::StringArray lines;
    lines.addLines (list.text.trimEnd());
    // One header line plus one line per parameter; a new or removed parameter changes this count.
    ASSERT_EQ (lines.size(), 73); // a header and the 72 parameters

    const auto* row = std::find_if (lines.begin(), lines.end(), [] (const juce::String& line) { return line.startsWith ("delay_style "); });
    ASSERT_NE (row, lines.end());
    EXPECT_TRUE (row->contains ("0 Digital")) << *row; // default
    EXPECT_TRUE (row->contains ("3 Tube")) << *row;    // current, after --set
    EXPECT_TRUE (row->contains ("0 to 4 (Digital, Studio Tape, Old Tape, Tube, Lo-Fi)")) << *row;
}
} // namespace
