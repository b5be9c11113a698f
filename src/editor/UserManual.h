// The user manual: one HTML page embedded in the plug-in. Opening it writes the page into the
// user's application-data folder ("Velvra/Manual/manual.html") and hands that local file to the
// default browser; no network address is involved. Message thread only.
#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace velvra::gui
{
// The embedded page.
juce::MemoryBlock userManualPage();

// Writes the page as "manual.html" in `folder` (created if missing) unless the file there
// already holds exactly this page. Returns the file, or a default File when it could not be
// written.
juce::File writeUserManual (const juce::File& folder);

// The folder the editor writes the manual into.
juce::File userManualFolder();

// Shows `message` to the user in a message box. Message thread.
void showManualProblem (const juce::String& message);

// How the manual is opened: where it is written, the program that is handed its path (Linux:
// the desktop's opener, whose exit code says whether a browser took the page), and how a
// failure is told to the user.
struct ManualOpening
{
    juce::File folder = userManualFolder();
    juce::String opener = "xdg-open";
    std::function<void (const juce::String&)> tellUser = showManualProblem;
};

// Writes the manual and opens it in the default browser. When the page cannot be written, or
// no browser takes it, `tellUser` is called on the message thread with a sentence that says
// where the manual is. The opener is not waited for: the message thread polls it, since a
// browser it starts may keep it running for as long as the browser is open.
void openUserManual (const ManualOpening& = {});
} // namespace velvra::gui
