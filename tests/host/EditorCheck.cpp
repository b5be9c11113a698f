// Opens the plug-in's editor in a window as a DAW does, keeps it up for a moment while the
// message loop runs, then closes it. Needs a display.
#include "HostChecks.h"
#include "HostProcessing.h"

namespace hostcheck
{
namespace
{
constexpr int kShowMilliseconds = 1000;

bool hasDisplay()
{
   #if JUCE_LINUX || JUCE_BSD
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        return false;
   #endif
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
} // namespace

void checkEditor (juce::AudioPluginInstance& instance, CheckLog& log)
{
    if (! hasDisplay())
    {
        log.skip ("editor", "no display (set DISPLAY or run under xvfb-run)");
        return;
    }

    if (! instance.hasEditor())
    {
        log.skip ("editor", "the plug-in has no editor");
        return;
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
    if (editor == nullptr)
    {
        log.expect (false, "editor", "hasEditor() but no editor was created");
        return;
    }

    juce::String detail;
    bool shown = false;
    {
        juce::DocumentWindow window (instance.getName(), juce::Colours::black, 0);
        window.setContentNonOwned (editor.get(), true);
        window.setVisible (true);
        pumpMessages (kShowMilliseconds);

        shown = window.isOnDesktop() && window.isShowing() && editor->getWidth() > 0 && editor->getHeight() > 0;
        detail << juce::String (editor->getWidth()) << " x " << juce::String (editor->getHeight()) << " shown for "
               << kShowMilliseconds << " ms";
        window.clearContentComponent();
    }

    editor.reset();
    pumpMessages (100);

    const bool released = instance.getActiveEditor() == nullptr;
    log.expect (shown && released, "editor", detail + (released ? ", closed and deleted" : ", still active after deletion"));
}
} // namespace hostcheck
