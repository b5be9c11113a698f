// velvra_hostcheck <path-to-plugin-bundle> [<velvra-render> <demo-vocal.wav>]: loads a
// Velvra VST3 or LV2 bundle through JUCE's plug-in hosting, as a DAW would, and checks what a
// host sees of it; given the renderer and the demo vocal it also checks that the format
// sounds as the renderer does. Prints one line per check; exits 1 when a check fails, 2 on
// wrong usage. Everything runs on the main thread, which is the message thread.
#include "HostChecks.h"
#include "HostProcessing.h"
#include "PluginLoading.h"
#include "RendererMatch.h"
#include "WindowManagerAtoms.h"

namespace
{
void runChecks (juce::AudioPluginInstance& instance, hostcheck::CheckLog& log)
{
    using namespace hostcheck;

    checkIdentity (instance, log);
    if (! checkBuses (instance, log))
    {
        log.skip ("processing", "not prepared: the stereo layout was refused");
        return;
    }

    instance.prepareToPlay (kSampleRate, kMaxBlockSize);
    checkTiming (instance, log);
    checkAudio (instance, log);
    checkState (instance, log);
    checkEditor (instance, log);
    instance.releaseResources();
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2 && argc != 4)
    {
        std::cerr << "usage: velvra_hostcheck <path-to-plugin-bundle (.vst3 or .lv2)> [<velvra-render> <demo-vocal.wav>]"
                  << std::endl;
        return 2;
    }

    const hostcheck::WindowManagerAtoms windowManagerAtoms;
    const juce::ScopedJuceInitialiser_GUI juceRuntime;

    // The host opens its display before any plug-in does. Every copy of JUCE in the process (the
    // host's, and the one each plug-in bundle carries) installs its own X error handler, which
    // ignores errors, and puts back the handler it found when it closes its display. A plug-in
    // that opened its display first would put back Xlib's default handler, which ends the
    // process at the next X error (seen once: a window configured to a zero size while the
    // editor opened).
    hostcheck::hasDisplay();
    const auto argument = [&] (int i) { return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[i])); };
    const auto bundle = argument (1);

    hostcheck::CheckLog log;
    {
        // The formats must outlive the instance they created.
        juce::AudioPluginFormatManager formats;
        hostcheck::addHostedFormats (formats);

        if (auto instance = hostcheck::loadPlugin (formats, bundle, hostcheck::kSampleRate, hostcheck::kMaxBlockSize, log))
            runChecks (*instance, log);

        if (argc == 4)
            hostcheck::checkRendererMatch (formats, bundle, { argument (2), argument (3) }, log);
    }

    std::cout << "velvra_hostcheck: " << log.numPasses() << " passed, " << log.numFailures() << " failed" << std::endl;
    return log.numFailures() == 0 ? 0 : 1;
}
