#include "editor/UserManual.h"

#include "BinaryData.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra::gui
{
juce::MemoryBlock userManualPage()
{
    return { VelvraBinary::manual_html, static_cast<size_t> (VelvraBinary::manual_htmlSize) };
}

juce::File writeUserManual (const juce::File& folder)
{
    if (! folder.createDirectory())
        return {};

    const auto file = folder.getChildFile ("manual.html");
    const auto page = userManualPage();

    juce::MemoryBlock existing;
    if (file.existsAsFile() && file.loadFileAsData (existing) && existing == page)
        return file;

    return file.replaceWithData (page.getData(), page.getSize()) ? file : juce::File();
}

juce::File userManualFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Velvra")
        .getChildFile ("Manual");
}

#if JUCE_LINUX || JUCE_BSD
namespace
{
// Polls a started opener on the message thread until it ends, then calls `failed` if it
// ended with an error. An opener still running after kPatienceMs has started a browser that
// keeps it waiting (a first browser window): that counts as opened. The watches are owned
// here, so none outlives the library.
class OpenerWatch : private juce::Timer
{
public:
    static void watch (std::unique_ptr<juce::ChildProcess> process, std::function<void()> failed)
    {
        watches().add (new OpenerWatch (std::move (process), std::move (failed)));
    }

private:
    static constexpr int kPollMs = 100, kPatienceMs = 10000;

    OpenerWatch (std::unique_ptr<juce::ChildProcess> p, std::function<void()> f)
        : process (std::move (p)), failed (std::move (f))
    {
        startTimer (kPollMs);
    }

    static juce::OwnedArray<OpenerWatch>& watches()
    {
        static juce::OwnedArray<OpenerWatch> all;
        return all;
    }

    void timerCallback() override
    {
        waitedMs += kPollMs;
        const bool running = process->isRunning();
        if (running && waitedMs < kPatienceMs)
            return;

        stopTimer();
        const auto whenFailed = ! running && process->getExitCode() != 0 ? failed : std::function<void()>();
        watches().removeObject (this); // deletes this watch
        if (whenFailed)
            whenFailed();
    }

    std::unique_ptr<juce::ChildProcess> process;
    std::function<void()> failed;
    int waitedMs = 0;
};
} // namespace
#endif

void showManualProblem (const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Velvra manual", message);
}

void openUserManual (const ManualOpening& how)
{
    const auto file = writeUserManual (how.folder);
    if (file == juce::File())
    {
        how.tellUser ("The manual could not be written to " + how.folder.getFullPathName() + ".");
        return;
    }

    const auto notOpened = "No web browser could be opened. The manual is at " + file.getFullPathName() + ".";

#if JUCE_LINUX || JUCE_BSD
    // The framework's own launch reports success as soon as it has forked a shell, whether or
    // not a browser was found, so the opener is run here (the path as one argument, never
    // through a shell) and its exit code read when it ends.
    auto process = std::make_unique<juce::ChildProcess>();
    if (! process->start (juce::StringArray { how.opener, file.getFullPathName() }, 0))
    {
        how.tellUser (notOpened);
        return;
    }
    OpenerWatch::watch (std::move (process), [tell = how.tellUser, notOpened] { tell (notOpened); });
#else
    if (! juce::URL (file).launchInDefaultBrowser())
        how.tellUser (notOpened);
#endif
}
} // namespace velvra::gui
