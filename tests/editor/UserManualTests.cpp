// The embedded manual is written as a local page for the browser: into a folder made on
// demand, refreshed when a stale copy is there, left alone when the copy is current.
#include "editor/UserManual.h"

#include <gtest/gtest.h>

namespace
{
TEST (UserManual, WritesTheEmbeddedPageIntoTheFolder)
{
    const auto page = velvra::gui::userManualPage();
    const auto text = page.toString();
    ASSERT_TRUE (text.startsWithIgnoreCase ("<!doctype html>"));
    for (const auto* mustMention : { "FEEDBACK", "SYMM", "PARALLEL", "Just a Delay", "VST3", "LV2", ".mrp" })
        EXPECT_TRUE (text.contains (mustMention)) << mustMention;

    const juce::TemporaryFile root;
    const auto folder = root.getFile().getChildFile ("Velvra").getChildFile ("Manual");

    // Fresh folder, then a stale copy from an older version, then the current copy again.
    for (const auto* existing : { "", "<html>older manual</html>", "current" })
    {
        const juce::String state (existing);
        if (state == "current")
            folder.getChildFile ("manual.html").setLastModificationTime (juce::Time (2001, 0, 1, 0, 0));
        else if (state.isNotEmpty())
            folder.getChildFile ("manual.html").replaceWithText (state);

        const auto file = velvra::gui::writeUserManual (folder);
        SCOPED_TRACE (state.isEmpty() ? "fresh" : state);
        ASSERT_EQ (file, folder.getChildFile ("manual.html"));

        juce::MemoryBlock written;
        ASSERT_TRUE (file.loadFileAsData (written));
        EXPECT_EQ (written, page);
        if (state == "current")
        {
            EXPECT_EQ (file.getLastModificationTime().getYear(), 2001) << "an identical copy is not rewritten";
        }
    }

    root.getFile().deleteRecursively();
}

TEST (UserManual, UnwritableFolderGivesNoFile)
{
    const juce::TemporaryFile blocker;
    ASSERT_TRUE (blocker.getFile().replaceWithText ("a file, not a folder"));
    EXPECT_EQ (velvra::gui::writeUserManual (blocker.getFile().getChildFile ("Manual")), juce::File());
}
} // namespace
