// velvra_hostcheck <path-to-plugin-bundle> [<velvra-render> <demo-vocal.wav>]: loads a
// Velvra VST3 or LV2 bundle through JUCE's plug-in hosting, as a DAW would, and checks what a
// host sees of it; given the renderer and the demo vocal it also checks that the format
// sounds as the renderer does. Prints one line per check; exits 1 when a check fails, 2 on
// wrong usage. Everything runs on the main thread, which is the message thread.
#include "HostChecks.h"
#include "HostProcessing.h"
#include "PluginFolderIsolation.h"
#include "PluginLoading.h"
#include "RendererMatch.h"
#include "WindowManagerAtoms.h"
#include "support/HostXErrors.h"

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
    checkShownValues (instance, log);
    checkAudio (instance, log);
    checkState (instance, log);
    checkPresets (instance, log);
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

    // First, while the process has one thread: the bundle alone, whatever is installed.
    std::cout << "velvra_hostcheck: " << hostcheck::isolatePluginFolders (argv[1]) << std::endl;

    velvra::test::ignoreXErrorsAsHostsDo();
    const hostcheck::WindowManagerAtoms windowManagerAtoms;
    const juce::ScopedJuceInitialiser_GUI juceRuntime;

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
