// Test entry point: JUCE's message manager and GUI singletons exist once for the whole run,
// as they do inside a host.
#include "support/HostXErrors.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <dlfcn.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// The framework loads the X libraries at run time and unloads them at exit, before
// LeakSanitizer looks: what libX11 keeps for the process's lifetime (an alert window's
// input-method tables, say) then has no owner left and is reported as leaked, from an
// unnamed module. Kept loaded, libX11 still holds it and nothing is reported.
void keepXLibrariesLoadedForLeakReports()
{
#if defined(__SANITIZE_ADDRESS__)
    dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
#endif
}
} // namespace

int main (int argc, char** argv)
{
    // Editors find the user-preset folder through HOME: point it at a scratch folder so a
    // test run never touches the real user's presets.
    const auto scratchHome = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile ("velvra-tests-home-" + juce::String (juce::Time::getCurrentTime().toMilliseconds()));
    scratchHome.createDirectory();
    setenv ("HOME", scratchHome.getFullPathName().toRawUTF8(), 1);

    keepXLibrariesLoadedForLeakReports();
    velvra::test::ignoreXErrorsAsHostsDo();
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const int result = RUN_ALL_TESTS();
    scratchHome.deleteRecursively();
    return result;
}
