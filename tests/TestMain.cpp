// Test entry point: JUCE's message manager and GUI singletons exist once for the whole run,
// as they do inside a host.
#include "support/HostXErrors.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    // Editors find the user-preset folder through HOME: point it at a scratch folder so a
    // test run never touches the real user's presets. Its name is unique, so test processes
    // running side by side (ctest -j) never share one and delete it under each other.
    const auto scratchHome = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile ("velvra-tests-home-" + juce::Uuid().toString());
    scratchHome.createDirectory();
    setenv ("HOME", scratchHome.getFullPathName().toRawUTF8(), 1);

    velvra::test::ignoreXErrorsAsHostsDo();
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const int result = RUN_ALL_TESTS();
    scratchHome.deleteRecursively();
    return result;
}
