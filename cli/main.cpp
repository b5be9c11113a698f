// velvra-render: renders an audio file through the Velvra processor offline.
// Exit status: 0 done, 1 the render failed, 2 bad command line, 128 + signal when stopped.
// Every error is one line on stderr; progress goes to stderr only when it is a terminal.
#include "EditorSnapshot.h"
#include "PresetFile.h"
#include "RenderOptions.h"
#include "Renderer.h"
#include "StateFiles.h"
#include "presets/FactoryPresetBank.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetIdentity.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <iostream>
#include <unistd.h>

namespace
{
// Exit codes as the header comment lists them; a stop adds the signal number to exitSignalBase, so
// SIGINT (2) exits with 130.
enum ExitCode
{
    exitDone = 0,
    exitRenderFailed = 1,
    exitBadCommandLine = 2,
    exitSignalBase = 128
};

// Zero while no stop is requested. The handler writes it, the render's shouldStop hook polls it,
// and the exit status reads it. A volatile std::sig_atomic_t is the object type the C++ standard
// lets a signal handler write.
volatile std::sig_atomic_t stopSignal = 0;

// Only records the signal, so the render stops at its next poll before a block rather than
// mid-block. A second signal overwrites the first.
extern "C" void requestStop (int signal)
{
    stopSignal = signal;
}

// One progress line on a terminal, rewritten in place a few times a second.
class ProgressLine
{
public:
    // Draws at most one line every 200 ms. The unsigned subtraction stays correct when the
    // millisecond counter wraps. Example at 44100 Hz with inputLength 441000 and 220500 done:
    // "rendering 5.0 of 10.0 s (50%)".
    void update (const velvra::cli::RenderProgress& progress)
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (now - lastUpdate < 200)
            return;

        lastUpdate = now;
        const double inputSeconds = double (progress.inputLength) / progress.sampleRate;
        juce::String text;

        // Once all input is rendered, the line counts seconds of tail instead.
        if (progress.inputSamplesDone < progress.inputLength)
            text << "rendering " << juce::String (double (progress.inputSamplesDone) / progress.sampleRate, 1) << " of "
                 << juce::String (inputSeconds, 1) << " s ("
                 << juce::roundToInt (100.0 * double (progress.inputSamplesDone) / double (progress.inputLength)) << "%)";
        else
            text << "rendering the tail: " << juce::String (double (progress.tailSamplesDone) / progress.sampleRate, 1) << " s";

        // "\r" returns to the start of the line and "\033[K" erases to its end, so a shorter text
        // leaves nothing of the longer one behind.
        std::cerr << "\r\033[K" << text << std::flush;
        shown = true;
    }

    // Clears the line only if one was drawn, so a following error line starts on a clean line.
    void end()
    {
        if (shown)
            std::cerr << "\r\033[K" << std::flush;
        shown = false;
    }

private:
    juce::uint32 lastUpdate = 0;
    bool shown = false;
};

void printError (const juce::String& message)
{
    std::cerr << "velvra-render: " << message << std::endl;
}

// The order sets precedence. A --state-in state comes first, then a factory preset, then a user
// preset file, then each --set value, so a later layer overrides an earlier one.
int run (const juce::StringArray& args)
{
    // Built before parsing because the parser checks names against this processor's parameters.
    MoravelAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    const auto parsed = velvra::cli::parseRenderOptions (args, parameters);

    if (! parsed.ok())
    {
        printError (parsed.error);
        return exitBadCommandLine;
    }

    const auto& options = parsed.options;

    if (options.showHelp)
    {
        std::cout << velvra::cli::usageText (processor.getTailLengthSeconds());
        return exitDone;
    }

    if (options.showVersion)
    {
        std::cout << velvra::cli::versionText();
        return exitDone;
    }

    if (options.listPresets)
    {
        for (int i = 0; i < int (std::size (velvra::kFactoryPresetNames)); ++i)
            std::cout << i << "  " << velvra::kFactoryPresetNames[i] << "\n";
        return exitDone;
    }

    // A bad state file is a failed render (1), not a bad command line (2).
    if (options.stateIn)
        if (const auto problem = velvra::cli::loadStateFile (processor, *options.stateIn); problem.isNotEmpty())
        {
            printError (problem);
            return exitRenderFailed;
        }

    if (options.factoryPreset)
    {
        // As the editor's menu does: the preset also becomes the current one, so a saved
        // state and a snapshot name it.
        velvra::applyFactoryPresetEntries (processor.parameterTree, *options.factoryPreset);
        velvra::publishPresetIdentity (processor, { true, *options.factoryPreset, {} });
        processor.hasPresetIdentity = true;
    }

    if (options.userPresetFile)
        if (const auto problem = velvra::cli::loadUserPresetFile (processor, *options.userPresetFile); problem.isNotEmpty())
        {
            printError (problem);
            return exitRenderFailed;
        }

    for (const auto& setting : options.settings)
        velvra::cli::setPlainValue (*velvra::cli::findParameter (parameters, setting.id), setting.value);

    // Listed after every layer is applied, so it shows the values a render would use.
    if (options.listParameters)
    {
        std::cout << velvra::cli::formatParameterList (parameters);
        return exitDone;
    }

    if (options.snapshot)
    {
        // A default juce::File is the empty path, meaning no input was given.
        const bool playInput = options.input != juce::File();
        if (playInput)
        {
            // Played as a render without its tail, into a file that is thrown away.
            const juce::TemporaryFile discarded (".wav");
            auto playing = options;
            playing.output = discarded.getFile();
            playing.tailSeconds = 0.0;
            // Empty hooks: this pass has no progress line and no stop hook.
            const auto played = velvra::cli::renderFile (processor, playing, {});
            if (played.status != velvra::cli::RenderStatus::done)
            {
                printError (played.error.isNotEmpty() ? played.error : juce::String ("stopped; no snapshot written"));
                return exitRenderFailed;
            }
        }

        const auto written = velvra::cli::writeEditorSnapshot (processor, *options.snapshot, options.snapshotSize, playInput);
        if (written.failed())
            printError (written.getErrorMessage());
        return written.wasOk() ? exitDone : exitRenderFailed;
    }

    ProgressLine progressLine;
    velvra::cli::RenderHooks hooks;
    hooks.shouldStop = [] { return stopSignal != 0; };

    // Progress goes only to a terminal, so redirected stderr gets no carriage returns or escape
    // codes.
    if (isatty (STDERR_FILENO) != 0)
        hooks.progress = [&progressLine] (const velvra::cli::RenderProgress& progress) { progressLine.update (progress); };

    const auto outcome = velvra::cli::renderFile (processor, options, hooks);
    // Cleared before any message below is printed.
    progressLine.end();

    switch (outcome.status)
    {
        case velvra::cli::RenderStatus::done:
            // The state is saved only after a successful render, so it matches the output.
            if (options.stateOut)
                if (const auto problem = velvra::cli::saveStateFile (processor, *options.stateOut); problem.isNotEmpty())
                {
                    printError (problem);
                    return exitRenderFailed;
                }
            return exitDone;

        case velvra::cli::RenderStatus::failed:
            printError (outcome.error);
            return exitRenderFailed;

        case velvra::cli::RenderStatus::stopped:
            break;
    }

    printError ("stopped by a signal; no output written");
    return exitSignalBase + int (stopSignal);
}
} // namespace

int main (int argc, char* argv[])
{
    // Installed first. A signal that arrives before the render is kept in stopSignal, and the
    // render stops at its first poll.
    std::signal (SIGINT, requestStop);
    std::signal (SIGTERM, requestStop);

    const auto args = velvra::cli::commandLineArguments (argc, argv);

    // Constructing the processor needs JUCE's message manager, as inside a host.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return run (args);
}
