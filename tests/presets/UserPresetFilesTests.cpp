// User preset files on disk, in a temporary application-data folder: the folders and the legacy
// copy, which files the menu lists and in what order, which typed names may become files (none
// may leave "User"), what the loader accepts, and that a write replaces a preset in one step.
#include "processor/PluginProcessor.h"
#include "support/PresetProbe.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
using velvra::test::TemporaryApplicationData;

// The type the loader must give every parsed tree, whatever the file's root or child element is
// called.
const juce::Identifier kTreeType { "Parameters" };

bool writeText (const juce::File& file, const juce::String& text)
{
    // Creates the parent folder first so nested names such as sub/inner.mrp can be written.
    // Returns true only if both the folder and the file succeed.
    return file.getParentDirectory().createDirectory().wasOk() && file.replaceWithText (text);
}

juce::StringArray namesOf (const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    for (const auto& f : files)
        names.add (f.getFileName());
    return names;
}

//==============================================================================
struct FolderCase
{
    const char* name;
    // Whether the legacy preset and the new root exist before preparing, and whether the legacy
    // preset should then appear in User.
    bool legacyExists, rootExists, expectLegacyCopied;
};

class UserPresetFolders : public ::testing::TestWithParam<FolderCase>
{
};

TEST_P (UserPresetFolders, LegacyPresetsAreCopiedOnlyIntoAMissingRoot)
{
    const auto c = GetParam();
    TemporaryApplicationData appData;
    const auto folders = appData.folders();

    if (c.legacyExists)
    {
        // Places one preset in the legacy User folder for the preparation to find.
        ASSERT_TRUE (writeText (folders.legacyRoot().getChildFile ("User/Old Throw.mrp"), "<MoravelPreset/>"));
    }
    if (c.rootExists)
    {
        ASSERT_TRUE (folders.presetRoot().createDirectory());
    }

    // In every case this must leave both User and Factory folders under the root.
    velvra::prepareUserPresetFolders (folders);

    EXPECT_TRUE (folders.user().isDirectory());
    EXPECT_TRUE (folders.factory().isDirectory());
    // The legacy file is copied only when the root was missing. With a root already present
    // (LegacyAndRoot), nothing is copied.
    EXPECT_EQ (folders.user().getChildFile ("Old Throw.mrp").existsAsFile(), c.expectLegacyCopied);
    EXPECT_EQ (folders.presetRoot(), appData.folder.getChildFile ("Velvra/Presets"));
    if (c.legacyExists)
    {
        EXPECT_TRUE (folders.legacyRoot().getChildFile ("User/Old Throw.mrp").existsAsFile()) << "the legacy copy stays";
    }
}

// The case's name becomes the suffix of each generated test's name.
INSTANTIATE_TEST_SUITE_P (Cases, UserPresetFolders,
                          ::testing::Values (FolderCase { "LegacyOnly", true, false, true },
                                             FolderCase { "LegacyAndRoot", true, true, false },
                                             FolderCase { "Neither", false, false, false }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
TEST (UserPresetListing, OnlyPresetFilesInCaseInsensitiveOrder)
{
    TemporaryApplicationData appData;
    const auto user = appData.folders().user();
    // Listing a folder that does not exist yet yields an empty list rather than failing.
    EXPECT_TRUE (velvra::listUserPresets (user).isEmpty()) << "missing folder";

    // Only files directly in User that end in .mrp count. A .txt file, temporary files ending in
    // .tmp (hidden or not), a file in a subfolder, and a folder named Folder.mrp must all be left
    // out.
    for (const auto* name : { "b.mrp", "Zed.mrp", "A.mrp", "apple.mrp", "notes.txt", "b.mrp.tmp", ".b.mrp.tmp", "sub/inner.mrp" })
        ASSERT_TRUE (writeText (user.getChildFile (name), "x")) << name;
    ASSERT_TRUE (user.getChildFile ("Folder.mrp").createDirectory());

    // The order ignores letter case: A, apple, b, Zed. A case-sensitive order would put Zed before
    // apple and b.
    EXPECT_EQ (namesOf (velvra::listUserPresets (user)), juce::StringArray ({ "A.mrp", "apple.mrp", "b.mrp", "Zed.mrp" }));
}

//==============================================================================
struct NameCase
{
    juce::String typed;
    bool accepted;
};

TEST (UserPresetNames, NoAcceptedNameLeavesTheUserFolder)
{
    TemporaryApplicationData appData;
    const auto user = appData.folders().user();
    // A single character taking four bytes in UTF-8. It shows the length limit is not counted in
    // characters alone.
    const juce::String emoji = juce::String::fromUTF8 ("\xf0\x9f\x8e\xa4");

    // Leading dots, a tilde, a trailing dot and non-ASCII letters are kept as typed. Refused names
    // include either path separator, a drive colon, wildcard, quote and bracket characters, a
    // pipe, control characters, and the bare dot names. Length is also limited: 100 single-byte
    // characters pass, but 101, or 51 four-byte characters, are refused.
    const NameCase cases[] {
        { "My Preset", true },
        { "~root", true },     // not a home folder
        { "..hidden", true },
        { "Take 2.", true },
        { juce::String::fromUTF8 ("Vo\xc3\xa7 \xe9\x9f\xb3"), true },
        { juce::String::repeatedString ("a", 100), true },
        { "a/b", false },
        { "..\\up", false },
        { ".", false },
        { "..", false },
        { "C:drive", false },
        { "what?", false },
        { "star*", false },
        { "say \"hi\"", false },
        { "<tag>", false },
        { "pipe|d", false },
        { "tab\there", false },
        { juce::String::charToString (0x7f), false },
        { juce::String::charToString (0x85) + "x", false },
        { juce::String::repeatedString ("a", 101), false },
        { juce::String::repeatedString (emoji, 51), false }, // 51 characters, 204 bytes
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed.toStdString());
        // The file builder and the problem text must agree: a name yields a file exactly when no
        // problem is reported.
        const auto file = velvra::userPresetFile (user, c.typed);
        EXPECT_EQ (file.has_value(), c.accepted);
        EXPECT_EQ (velvra::userPresetNameProblem (c.typed).isEmpty(), c.accepted);

        if (file)
        {
            // An accepted name maps unchanged to User/<name>.mrp, so no accepted name can point
            // outside User.
            EXPECT_EQ (file->getParentDirectory(), user);
            EXPECT_EQ (file->getFileNameWithoutExtension(), c.typed);
            EXPECT_TRUE (file->hasFileExtension ("mrp"));
        }
    }
}

//==============================================================================
struct DocumentCase
{
    const char* name;
    const char* xml;
    int expectedChildren; // -1: the document is refused
};

TEST (UserPresetReading, WhichDocumentsLoadAndWhichChildIsTaken)
{
    // The root must be MoravelPreset in any letter case. A Parameters child, in any case, is taken
    // even after another element. Failing that, a lone element child such as Settings is taken,
    // with text before it skipped. Documents with no element child, documents that are not XML,
    // empty documents and truncated documents are refused.
    const DocumentCase cases[] {
        { "Usual", R"(<MoravelPreset name="x" version="1.0"><Parameters><PARAM id="a" value="1"/></Parameters></MoravelPreset>)", 1 },
        { "RootInLowerCase", R"(<moravelpreset><Parameters><PARAM id="a" value="1"/></Parameters></moravelpreset>)", 1 },
        { "RootInUpperCase", R"(<MORAVELPRESET><Parameters><PARAM id="a"/><PARAM id="b"/></Parameters></MORAVELPRESET>)", 2 },
        { "OtherRoot", R"(<VelvraPreset><Parameters><PARAM id="a" value="1"/></Parameters></VelvraPreset>)", -1 },
        { "OnlyChildIsNotParameters", R"(<MoravelPreset><Settings><PARAM id="a" value="2"/></Settings></MoravelPreset>)", 1 },
        { "ParametersAfterAnother", R"(<MoravelPreset><Other/><parameters><PARAM id="a"/><PARAM id="b"/></parameters></MoravelPreset>)", 2 },
        { "TextBeforeTheChild", R"(<MoravelPreset>note<Settings><PARAM id="a"/></Settings></MoravelPreset>)", 1 },
        { "NoChild", R"(<MoravelPreset name="x"/>)", -1 },
        { "OnlyText", R"(<MoravelPreset>just text</MoravelPreset>)", -1 },
        { "NotXml", "preset = 1", -1 },
        { "Empty", "", -1 },
        { "Truncated", R"(<MoravelPreset><Parameters><PARAM id="a" val)", -1 },
        // The framework's parser never returns from an instruction inside an element followed by text.
        { "InstructionInsideAnElement", R"(<MoravelPreset><Parameters><?pi x?>text<PARAM id="a"/></Parameters></MoravelPreset>)", -1 },
        { "MarkupInsideValuesAndComments",
          R"(<MoravelPreset><!-- <x><x> --><Parameters note="</a><b>"><PARAM id="a" v='>'/><![CDATA[<c><c>]]></Parameters></MoravelPreset>)", 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto tree = velvra::parseUserPreset (c.xml, kTreeType);
        // An ASSERT, so the checks below never run on a refused document.
        ASSERT_EQ (tree.has_value(), c.expectedChildren >= 0);

        if (tree)
        {
            // Whatever the file called it, the tree keeps the live tree's type.
            EXPECT_EQ (tree->getType(), kTreeType);
            EXPECT_EQ (tree->getNumChildren(), c.expectedChildren);
            // In every accepted case, the first kept child is the PARAM with id a.
            EXPECT_EQ (tree->getChild (0).getProperty ("id").toString(), "a");
        }
    }
}

// The XML parser recurses once per level; a crafted file a few hundred kilobytes long would
// exhaust the stack of the thread that loads it.
TEST (UserPresetReading, DeeplyNestedDocumentsAreRefusedWithoutRecursing)
{
    const auto nested = [] (int levels)
    {
        return "<MoravelPreset><Parameters>" + juce::String::repeatedString ("<a>", levels) + "<PARAM id=\"a\"/>"
               + juce::String::repeatedString ("</a>", levels) + "</Parameters></MoravelPreset>";
    };

    // Sixty extra levels load but sixty-three are refused, so the depth cap lies between them. Two
    // hundred thousand levels must be refused rather than exhausting the stack.
    EXPECT_TRUE (velvra::parseUserPreset (nested (60), kTreeType).has_value());
    EXPECT_FALSE (velvra::parseUserPreset (nested (63), kTreeType).has_value());
    EXPECT_FALSE (velvra::parseUserPreset (nested (200000), kTreeType).has_value());
}

// A preset file over 1 MB is refused before it is read, however valid its document; one just
// under loads.
TEST (UserPresetReading, FilesOverTheSizeCapAreRefused)
{
    // The temporary file is deleted when it goes out of scope at the end of the test.
    const juce::TemporaryFile temp (".mrp");
    const juce::String document = R"(<MoravelPreset><Parameters><PARAM id="a" value="1"/></Parameters></MoravelPreset>)";

    // The document is well under 200 bytes, so the first padding stays below the cap. The second
    // exceeds the cap on padding alone, however valid the document.
    for (const auto& [padding, loads] : { std::pair { velvra::kMaxUserPresetBytes - 200, true },
                                           std::pair { velvra::kMaxUserPresetBytes + 1, false } })
    {
        ASSERT_TRUE (temp.getFile().replaceWithText (document + juce::String::repeatedString (" ", static_cast<int> (padding))));
        EXPECT_EQ (velvra::readUserPreset (temp.getFile(), kTreeType).has_value(), loads) << temp.getFile().getSize() << " bytes";
    }
}

//==============================================================================
class UserPresetWriting : public ::testing::Test
{
protected:
    // Declared before user, which is computed from the temporary folder. A fresh fixture is built
    // for each test.
    TemporaryApplicationData appData;
    juce::File user = appData.folders().user();
    MoravelAudioProcessor processor;
};

TEST_F (UserPresetWriting, FileHoldsEveryParameterInTheDocumentedFormat)
{
    *processor.parameterTree.getRawParameterValue ("reverb_decay") = 7.25f;
    const auto file = user.getChildFile ("Long Tail.mrp");

    ASSERT_TRUE (velvra::writeUserPreset (file, processor.parameterTree.copyState(), "Long Tail").wasOk());

    const auto text = file.loadFileAsString();
    // The exact header: XML declaration, CRLF line ends, a blank line, the root with name and
    // version 1.0, then two-space indentation.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<MoravelPreset name=\"Long Tail\" version=\"1.0\">\r\n  <Parameters"));

    const auto root = juce::XmlDocument::parse (text);
    ASSERT_NE (root, nullptr);
    const auto* parameters = root->getChildByName ("Parameters");
    ASSERT_NE (parameters, nullptr);
    // One PARAM per processor parameter, including the two parameters that presets leave alone.
    EXPECT_EQ (parameters->getNumChildElements(), processor.getParameters().size());
    EXPECT_EQ (parameters->getChildByAttribute ("id", "reverb_decay")->getDoubleAttribute ("value"), 7.25);
    for (const auto* id : { "master_bypass", "gui_enabled" })
        EXPECT_NE (parameters->getChildByAttribute ("id", id), nullptr) << id;

    EXPECT_EQ (namesOf (user.findChildFiles (juce::File::findFilesAndDirectories, false)), juce::StringArray ("Long Tail.mrp"))
        << "no temporary file is left";
}

// The old file is replaced by a new one in one rename, never rewritten in place: a second name
// (hard link) for the old file still reads the old settings.
TEST_F (UserPresetWriting, ReplacesAnExistingPresetWithoutWritingIntoIt)
{
    const auto file = user.getChildFile ("Slap.mrp");
    const auto oldName = user.getChildFile ("old-slap");
    ASSERT_TRUE (writeText (file, "old settings"));
    // POSIX link gives the old contents a second name and returns 0 on success. If the preset were
    // rewritten in place, old-slap would show the new text.
    ASSERT_EQ (::link (file.getFullPathName().toRawUTF8(), oldName.getFullPathName().toRawUTF8()), 0);

    ASSERT_TRUE (velvra::writeUserPreset (file, processor.parameterTree.copyState(), "Slap").wasOk());

    // The link still reads the old bytes, so the new preset went into a new file that took over
    // the name.
    EXPECT_EQ (oldName.loadFileAsString(), "old settings");
    EXPECT_TRUE (velvra::readUserPreset (file, kTreeType).has_value());
}

TEST_F (UserPresetWriting, FailuresSayWhatFailedAndLeaveFilesAlone)
{
    // "User" is a file, so nothing can be written inside it.
    ASSERT_TRUE (writeText (user, "not a folder"));
    const auto intoFile = velvra::writeUserPreset (user.getChildFile ("A.mrp"), processor.parameterTree.copyState(), "A");
    EXPECT_TRUE (intoFile.failed());
    // The message must say the file could not be created, and the blocking file keeps its text.
    EXPECT_TRUE (intoFile.getErrorMessage().contains ("could not be created")) << intoFile.getErrorMessage();
    EXPECT_EQ (user.loadFileAsString(), "not a folder");

    // The target name is taken by a folder with a file in it.
    ASSERT_TRUE (user.deleteFile());
    const auto folderTarget = user.getChildFile ("B.mrp");
    ASSERT_TRUE (writeText (folderTarget.getChildFile ("keep.txt"), "kept"));
    const auto ontoFolder = velvra::writeUserPreset (folderTarget, processor.parameterTree.copyState(), "B");
    EXPECT_TRUE (ontoFolder.failed());
    // Replacing a folder fails with its own message, and the folder's contents survive.
    EXPECT_TRUE (ontoFolder.getErrorMessage().contains ("could not be replaced")) << ontoFolder.getErrorMessage();
    EXPECT_EQ (folderTarget.getChildFile ("keep.txt").loadFileAsString(), "kept");
    // The failed attempt must also remove the temporary file it wrote.
    EXPECT_EQ (namesOf (user.findChildFiles (juce::File::findFilesAndDirectories, false)), juce::StringArray ("B.mrp"))
        << "no temporary file is left";
}
} // namespace
