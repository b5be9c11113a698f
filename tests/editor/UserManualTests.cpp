// The embedded manual is written as a local page for the browser: into a folder made on
// demand, refreshed when a stale copy is there, left alone when the copy is current; when the
// page cannot be written or opened, the user is told where it is.
#include "editor/UserManual.h"

#include <juce_events/juce_events.h>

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
// MANUAL stays quiet when the opener takes the page, and otherwise says where the page is: an
// opener that fails, one that does not exist, and a folder the page cannot be written to.
TEST (UserManual, FailuresTellTheUserWhereThePageIs)
{
    const juce::TemporaryFile root;
    const auto folder = root.getFile().getChildFile ("Manual");
    const juce::TemporaryFile blocker;
    ASSERT_TRUE (blocker.getFile().replaceWithText ("a file, not a folder"));

    struct Case
    {
        const char* name;
        juce::File folder;
        const char* opener;
        const char* told; // what the message names, or nullptr for no message
    };
    const Case cases[] {
        { "browser opened", folder, "true", nullptr },
        { "opener failed", folder, "false", "manual.html" },
        { "no opener", folder, "velvra-test-no-such-opener", "manual.html" },
        { "unwritable", blocker.getFile().getChildFile ("Manual"), "true", "could not be written" },
    };

    for (const auto& c : cases)
    {
        auto messages = std::make_shared<juce::StringArray>();
        velvra::gui::openUserManual ({ c.folder, c.opener, [messages] (const juce::String& m) { messages->add (m); } });

        // A failure is told within the deadline; a success is given a second to tell anything.
        const auto deadline = juce::Time::getMillisecondCounter() + (c.told != nullptr ? 10000u : 1000u);
        while (messages->isEmpty() && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        if (c.told == nullptr)
        {
            EXPECT_TRUE (messages->isEmpty()) << c.name << ": " << messages->joinIntoString (" | ");
            continue;
        }
        ASSERT_EQ (messages->size(), 1) << c.name;
        EXPECT_TRUE ((*messages)[0].contains (c.told)) << c.name << ": " << (*messages)[0];
        EXPECT_TRUE ((*messages)[0].contains (c.folder.getFullPathName())) << c.name << ": " << (*messages)[0];
    }

    root.getFile().deleteRecursively();
}
} // namespace
