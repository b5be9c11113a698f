// The user manual: one HTML page embedded in the plug-in. Opening it writes the page into the
// user's application-data folder ("Velvra/Manual/manual.html") and hands that local file to the
// default browser; no network address is involved. Message thread only.
#pragma once

#include <juce_core/juce_core.h>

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

// Writes the manual and opens it in the default browser. Does nothing if it cannot be written.
void openUserManual();
} // namespace velvra::gui
