// The preset bar driven as a user and a host would, with presets in a temporary
// application-data folder: saving (trimmed names, blank names, refused names, replacing,
// overwriting), loading, deleting, the " *" marker, the menu, and the identity the processor
// keeps for the host's saved state, including a failed save or delete and a vanished file.
#include "presets/FactoryPresets.h"
#include "support/EditorProbe.h"
#include "support/PresetProbe.h"

#include <gtest/gtest.h>

namespace
{
using velvra::test::answerAlert;
using velvra::test::plain;
using velvra::test::plainValues;
using velvra::test::runMessageLoop;
using velvra::test::runMessageLoopUntil;
using velvra::test::setPlain;
using velvra::test::TemporaryApplicationData;
using velvra::test::waitForAlert;

using Editor = MoravelAudioProcessorEditor;

// Longer than the 500 ms a preset's own changes are not counted as edits: how long a test waits
// to see that nothing happened.
constexpr int kPresetSettleWaitMs = 650;

// Tests compare this with "" to check that the processor keeps no user file for the host, as after
// a factory preset or a failed save.
juce::String storedPath (MoravelAudioProcessor& processor)
{
    return processor.getSavedPresetIdentity().userPath;
}

// Parses the whole file as XML. The tests either read the result straight away, once the file is
// known to exist, or go through savedValue, which checks for null.
std::unique_ptr<juce::XmlElement> readXml (const juce::File& file)
{
    return juce::XmlDocument::parse (file);
}

// Finds the "Parameters" child and the entry whose id matches, and reads its "value" attribute. If
// the file does not parse, it returns -1. No test expects that value, so the comparison fails
// instead of passing by accident.
float savedValue (const juce::File& file, const char* id)
{
    const auto xml = readXml (file);
    return xml == nullptr ? -1.0f : static_cast<float> (xml->getChildByName ("Parameters")->getChildByAttribute ("id", id)->getDoubleAttribute ("value"));
}

// The question open now, checked for its title, text and buttons; null when none opened.
juce::AlertWindow* openQuestion (const juce::String& title, const juce::String& text, const juce::String& confirm)
{
    // waitForAlert gives null when no alert shows up. The failure is recorded here, and the
    // caller's ASSERT_NE then stops the test.
    auto* question = waitForAlert();
    if (question == nullptr)
    {
        ADD_FAILURE() << "no question: " << title;
        return nullptr;
    }

    EXPECT_EQ (question->getName(), title);
    EXPECT_TRUE (question->getDescription().contains (text)) << question->getDescription();
    // Button 0 carries the confirming word and button 1 CANCEL. In the tests below, answering 1
    // carries the action out and answering 0 leaves everything as it was (see the overwrite and
    // delete loops).
    EXPECT_EQ (question->getButton (0)->getButtonText(), confirm);
    EXPECT_EQ (question->getButton (1)->getButtonText(), "CANCEL");
    return question;
}

void closeAllModalComponents()
{
    // Answers the front modal component with 0, the cancelling answer, until none are left. A test
    // that stopped at an ASSERT with a question still open therefore leaves nothing behind.
    auto& modal = *juce::ModalComponentManager::getInstance();
    while (modal.getNumModalComponents() > 0)
        answerAlert (*modal.getModalComponent (0), 0);
}

class PresetBar : public ::testing::Test
{
protected:
    // An instance the host has already restored: no start-up preset on opening.
    void SetUp() override { processor.hasPresetIdentity = true; }

    // The probe was built on *editor, so it is dropped first. Modals are closed only after the
    // editor has gone.
    void TearDown() override
    {
        probe.reset();
        editor.reset();
        closeAllModalComponents();
    }

    // Throws away any earlier editor before building a new one. Each call therefore reads the
    // processor's preset identity afresh. The folders from appData keep every preset file inside
    // the temporary folder.
    void open()
    {
        probe.reset();
        editor.reset();
        editor = std::make_unique<Editor> (processor, appData.folders());
        probe = std::make_unique<MoravelPresetProbe> (*editor);
    }

    // SAVE, then the name typed into the "Save Preset" box; true when the box closed.
    bool saveAs (const juce::String& typed)
    {
        // SAVE may open a question instead of the box. It may also open nothing, and then this
        // returns false without typing.
        probe->clickSave();
        if (probe->saveDialog() == nullptr)
            return false;

        probe->typeNameAndSave (typed);
        // A refused name keeps the box open, so the wait runs out after 300 ms and this returns
        // false.
        return runMessageLoopUntil ([this] { return probe->saveDialog() == nullptr; }, 300);
    }

    // A host moving a parameter; the marker follows once the value has reached the tree.
    void hostSets (const char* id, float plainValue) { setPlain (processor, id, plainValue); }

    // The name a preset shows once its settle time has passed (a loaded machine may be late).
    bool nameFollows (const juce::String& name)
    {
        // Polls the shown name for up to 6 s, which is far past the settle time, so a slow machine
        // still gets there.
        return runMessageLoopUntil ([this, name] { return probe->shownName() == name; }, 6000);
    }

    bool waitForMarker()
    {
        // True once the shown name ends in the " *" marker, waiting at most 1.5 s.
        return runMessageLoopUntil ([this] { return probe->shownName().endsWith (" *"); }, 1500);
    }

    juce::File userFolder() const { return appData.folders().user(); }

    // Declared first, so the temporary folder outlives the processor and editor that are declared
    // after it.
    TemporaryApplicationData appData;
    MoravelAudioProcessor processor;
    std::unique_ptr<Editor> editor;
    std::unique_ptr<MoravelPresetProbe> probe;
};

//==============================================================================
struct SaveCase
{
    const char* name;
    const char* typed;
    const char* expectedName; // nullptr: nothing is saved
    // When true, a file "Night Verb.mrp" with the name "Old" is written first. This shows that
    // saving under the same name replaces it without asking.
    bool fileExistsBefore;
};

class PresetBarSaveAsNew : public PresetBar, public ::testing::WithParamInterface<SaveCase>
{
};

TEST_P (PresetBarSaveAsNew, WritesTheTrimmedNameAndHandsTheIdentityOver)
{
    // A copy of the case, so the std::function-free struct can be read after the fixture changes.
    const auto c = GetParam();
    open();
    if (c.fileExistsBefore)
    {
        // The stored name "Old" lets the check below prove that the file was rewritten and not
        // left alone.
        ASSERT_TRUE (velvra::writeUserPreset (userFolder().getChildFile ("Night Verb.mrp"), processor.parameterTree.copyState(), "Old"));
    }
    // A value away from the default, so the saved file can be checked for the current settings.
    hostSets ("wet_dry", 0.42f);

    EXPECT_TRUE (saveAs (c.typed)) << "the box closes";
    // Even when the file already existed, saving as new asks no overwrite question.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << "no question asked";

    // An empty or blank name saves nothing. The identity stays factory preset 0, whose shown name
    // may carry " *" because wet_dry was changed.
    if (c.expectedName == nullptr)
    {
        EXPECT_TRUE (probe->userPresets().isEmpty());
        EXPECT_TRUE (probe->isFactory());
        EXPECT_TRUE (probe->shownName().startsWith ("Just a Delay")) << "changed, maybe marked so";
        EXPECT_TRUE (processor.getSavedPresetIdentity().isFactory);
        EXPECT_EQ (storedPath (processor), "");
        return;
    }

    const auto file = userFolder().getChildFile (juce::String (c.expectedName) + ".mrp");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (probe->userPresets().size(), 1);
    EXPECT_EQ (readXml (file)->getStringAttribute ("name"), c.expectedName);
    EXPECT_NEAR (savedValue (file, "wet_dry"), 0.42f, 1e-6f);

    // After a save the editor and the processor both point at the new file, and the factory index
    // is -1.
    EXPECT_FALSE (probe->isFactory());
    EXPECT_EQ (probe->factoryIndex(), -1);
    EXPECT_EQ (probe->userFile(), file);
    EXPECT_EQ (probe->shownName(), c.expectedName);
    EXPECT_TRUE (probe->deleteEnabled());

    EXPECT_FALSE (processor.getSavedPresetIdentity().isFactory);
    EXPECT_EQ (processor.getSavedPresetIdentity().factoryIndex, -1);
    EXPECT_EQ (storedPath (processor), file.getFullPathName());
}

// Each case's name becomes the test name.
INSTANTIATE_TEST_SUITE_P (Cases, PresetBarSaveAsNew,
                          ::testing::Values (SaveCase { "Trimmed", "  Night Verb \t", "Night Verb", false },
                                             SaveCase { "ReplacesWithoutAsking", "Night Verb", "Night Verb", true },
                                             SaveCase { "Empty", "", nullptr, false },
                                             SaveCase { "Blank", "   ", nullptr, false }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (PresetBar, SaveProposesTheFactoryNameOrMyPreset)
{
    open();
    // Menu IDs are 1000 plus the factory index, so this picks factory preset 12. The save box then
    // proposes that preset's name.
    probe->chooseMenuItem (1000 + 12);
    probe->clickSave();
    ASSERT_NE (probe->saveDialog(), nullptr);
    EXPECT_EQ (probe->saveDialog()->getTextEditorContents ("name"), "BIG Throw");
    EXPECT_EQ (probe->saveDialog()->getName(), "Save Preset");
    // Whenever the window manager activates the box, typing goes into the name, not to SAVE.
    EXPECT_EQ (probe->saveDialog()->createFocusTraverser()->getDefaultComponent (probe->saveDialog()),
               probe->saveDialog()->getTextEditor ("name"));
    // Answer 0 closes the box without saving, so saveAs below starts from a closed box.
    answerAlert (*probe->saveDialog(), 0);

    // A user preset whose file has gone is saved as new, under a neutral name.
    ASSERT_TRUE (saveAs ("Gone"));
    // The identity still names this file after it is deleted. SAVE must notice that the file is
    // gone and treat the save as a new one.
    ASSERT_TRUE (userFolder().getChildFile ("Gone.mrp").deleteFile());
    probe->clickSave();
    ASSERT_NE (probe->saveDialog(), nullptr);
    EXPECT_EQ (probe->saveDialog()->getTextEditorContents ("name"), "My Preset");
}

TEST_F (PresetBar, RefusedNamesKeepTheBoxOpenForCorrection)
{
    open();
    probe->clickSave();
    ASSERT_NE (probe->saveDialog(), nullptr);

    // Each of these names is refused in turn. The box stays modal and shows the text
    // userPresetNameProblem gives for that name.
    for (const auto* typed : { "../Escaped", "Sub/Folder", "..", "Bad:Name", "Tab\tName", "Why?" })
    {
        SCOPED_TRACE (typed);
        probe->typeNameAndSave (typed);
        ASSERT_NE (probe->saveDialog(), nullptr);
        EXPECT_TRUE (probe->saveDialog()->isCurrentlyModal());
        EXPECT_TRUE (probe->saveDialog()->getDescription().contains (velvra::userPresetNameProblem (typed)));
    }

    // Editing the name brings the prompt back.
    probe->saveDialog()->getTextEditor ("name")->setText ("Fin");
    // After the name is edited, the description loses the problem text and ends in the plain
    // prompt again.
    EXPECT_TRUE (runMessageLoopUntil ([this] { return probe->saveDialog()->getDescription().endsWith ("Name:"); }, 300));

    probe->typeNameAndSave ("Fine");
    EXPECT_TRUE (runMessageLoopUntil ([this] { return probe->saveDialog() == nullptr; }));

    // The whole temporary folder holds only Fine.mrp. So no refused name, including "../Escaped",
    // wrote anything anywhere.
    const auto everything = appData.folder.findChildFiles (juce::File::findFiles, true);
    ASSERT_EQ (everything.size(), 1);
    EXPECT_EQ (everything[0], userFolder().getChildFile ("Fine.mrp"));
    EXPECT_EQ (probe->shownName(), "Fine");
}

TEST_F (PresetBar, OverwriteAsksThenWritesTheCurrentSettings)
{
    open();
    // Saved with the default settings, where wet_dry is 1.0, as the declined overwrite below
    // shows.
    ASSERT_TRUE (saveAs ("Slap"));
    const auto file = userFolder().getChildFile ("Slap.mrp");
    hostSets ("wet_dry", 0.25f);
    // The host's change must mark the user preset as edited before SAVE is pressed.
    ASSERT_TRUE (waitForMarker());
    EXPECT_EQ (probe->shownName(), "Slap *");

    for (const int answer : { 0, 1 })
    {
        probe->clickSave();
        auto* question = openQuestion ("Overwrite Preset", "Replace \"Slap\" with the current settings?", "OVERWRITE");
        ASSERT_NE (question, nullptr);
        answerAlert (*question, answer);

        // Declining keeps the file's old wet_dry of 1.0 and the marker. Confirming writes 0.25 and
        // clears the marker.
        EXPECT_NEAR (savedValue (file, "wet_dry"), answer == 1 ? 0.25f : 1.0f, 1e-6f);
        EXPECT_EQ (probe->shownName(), answer == 1 ? "Slap" : "Slap *");
    }

    EXPECT_EQ (readXml (file)->getStringAttribute ("name"), "Slap");
    EXPECT_EQ (probe->userFile(), file);
}

TEST_F (PresetBar, DeleteAsksThenFallsBackToJustADelay)
{
    open();
    ASSERT_TRUE (saveAs ("Short Lived"));
    const auto file = userFolder().getChildFile ("Short Lived.mrp");
    // A fixed seed gives repeatable random values for every parameter, so falling back to the
    // factory values changes them all visibly.
    juce::Random random (3);
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());

    for (const int answer : { 0, 1 })
    {
        probe->clickDelete();
        auto* question = openQuestion ("Delete Preset", "Delete user preset \"Short Lived\"? This cannot be undone.", "DELETE");
        ASSERT_NE (question, nullptr);
        answerAlert (*question, answer);
        // The file survives the declined delete and is gone after the confirmed one.
        EXPECT_EQ (file.existsAsFile(), answer == 0);
    }

    // After the delete the editor loads factory preset 0, "Just a Delay". Delete is disabled
    // because a factory preset has no file.
    EXPECT_TRUE (nameFollows ("Just a Delay")) << probe->shownName();
    EXPECT_TRUE (probe->isFactory());
    EXPECT_FALSE (probe->deleteEnabled());
    EXPECT_EQ (storedPath (processor), "");

    // The parameters are factory preset 0's; master bypass and visuals are not a preset's.
    MoravelAudioProcessor reference;
    // A fresh processor serves as factory preset 0's values. The two parameters no preset sets are
    // copied over from the randomised processor, since loading the preset leaves them alone.
    for (const auto* id : { "master_bypass", "gui_enabled" })
        setPlain (reference, id, plain (processor, id));
    EXPECT_EQ (plainValues (processor), plainValues (reference));
}

// A write or delete that fails says so and leaves the preset that was current.
TEST_F (PresetBar, FailedSaveKeepsTheIdentity)
{
    open();
    // A plain file put where the user folder should be means the preset file cannot be created.
    ASSERT_TRUE (userFolder().deleteRecursively());
    ASSERT_TRUE (userFolder().replaceWithText ("a file where the folder was"));

    probe->clickSave();
    probe->typeNameAndSave ("Lost");
    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Preset Not Saved");
    EXPECT_TRUE (alert->getDescription().contains ("could not be created")) << alert->getDescription();

    // After the failed save the identity stays the factory preset 0 it was, in the editor and in
    // the processor.
    EXPECT_TRUE (probe->isFactory());
    EXPECT_EQ (probe->factoryIndex(), 0);
    EXPECT_EQ (probe->shownName(), "Just a Delay");
    EXPECT_TRUE (processor.getSavedPresetIdentity().isFactory);
    EXPECT_EQ (storedPath (processor), "");
}

TEST_F (PresetBar, FailedDeleteKeepsTheIdentityAndTheParameters)
{
    // A file that exists but that nobody, not even an administrator, may delete.
    const juce::File undeletable ("/proc/self/status");
    // The test depends on /proc, so it is skipped where that is absent.
    if (! undeletable.existsAsFile())
        GTEST_SKIP() << "needs /proc";

    // The identity is set straight to a user path without saving a file. The shown name is the
    // file name without its extension.
    processor.setSavedPresetIdentity ({ false, -1, undeletable.getFullPathName() });
    open();
    ASSERT_EQ (probe->shownName(), "status");
    ASSERT_TRUE (probe->deleteEnabled());
    const auto before = plainValues (processor);

    probe->clickDelete();
    auto* question = openQuestion ("Delete Preset", "Delete user preset \"status\"?", "DELETE");
    ASSERT_NE (question, nullptr);
    // Confirms the delete, so that the failure comes from the file system and not from a cancel.
    answerAlert (*question, 1);
    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Preset Not Deleted");
    EXPECT_TRUE (alert->getDescription().contains ("\"status\" could not be deleted")) << alert->getDescription();

    // Waits past the settle time to show that no fallback preset loads late and nothing changes.
    runMessageLoop (kPresetSettleWaitMs);
    EXPECT_EQ (probe->shownName(), "status");
    EXPECT_EQ (probe->userFile(), undeletable);
    EXPECT_EQ (storedPath (processor), undeletable.getFullPathName());
    EXPECT_EQ (plainValues (processor), before);
}

//==============================================================================
struct LoadCase
{
    const char* name;
    // Receives the saved file's text and returns what the file will hold before loading.
    std::function<juce::String (juce::String)> rewrite; // the file's text
    bool loads;
};

class PresetBarLoading : public PresetBar, public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P (PresetBarLoading, RestoresEverySavedValueOrNothing)
{
    const auto c = GetParam();

    // Settings from elsewhere, including the two a factory preset never sets.
    MoravelAudioProcessor source;
    // Factory preset 5 turns tap sync off, so tapSyncOn() being false shows that the loaded values
    // reached the editor.
    velvra::applyFactoryPresetEntries (source.parameterTree, 5); // "Snare Slap": tap sync off
    // A user preset stores these two as well. Giving them non-default values shows that a load
    // restores them, unlike a factory preset.
    setPlain (source, "master_bypass", 1.0f);
    setPlain (source, "gui_enabled", 0.0f);
    const auto file = userFolder().getChildFile ("Elsewhere.mrp");
    ASSERT_TRUE (velvra::writeUserPreset (file, source.parameterTree.copyState(), "Elsewhere"));
    ASSERT_TRUE (file.replaceWithText (c.rewrite (file.loadFileAsString())));

    open();
    // A 2 s settle time keeps the old name in place at the 100 ms check, however slow the machine.
    probe->setSettleTime (2000); // so that the name is still the old one 100 ms on, however slow the machine
    const auto before = plainValues (processor);
    probe->load (file);
    runMessageLoop (100);

    // A file that does not load changes no parameter and no identity, even after the settle time
    // has passed.
    if (! c.loads)
    {
        runMessageLoop (kPresetSettleWaitMs);
        EXPECT_EQ (plainValues (processor), before);
        EXPECT_EQ (probe->shownName(), "Just a Delay");
        EXPECT_TRUE (probe->isFactory());
        return;
    }

    EXPECT_EQ (plainValues (processor), plainValues (source));
    EXPECT_FALSE (probe->tapSyncOn());
    EXPECT_EQ (probe->userFile(), file);
    EXPECT_EQ (probe->shownName(), "Just a Delay") << "the name follows after the settle time";

    EXPECT_TRUE (nameFollows ("Elsewhere")) << probe->shownName();
    EXPECT_EQ (storedPath (processor), file.getFullPathName());

    // The project saved now restores the same values.
    juce::MemoryBlock state;
    // The host's saved state is round-tripped through a fresh processor. It must reproduce the
    // loaded values.
    processor.getStateInformation (state);
    MoravelAudioProcessor reopened;
    reopened.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_EQ (plainValues (reopened), plainValues (source));
}

// Per these cases, the root name is matched whatever its case, and a renamed child still loads. A
// different root name or text that is not XML loads nothing.
INSTANTIATE_TEST_SUITE_P (
    Cases, PresetBarLoading,
    ::testing::Values (LoadCase { "AsSaved", [] (juce::String text) { return text; }, true },
                       LoadCase { "RootInOtherCase", [] (juce::String text) { return text.replace ("MoravelPreset", "MORAVELpreset"); }, true },
                       LoadCase { "OnlyChildIsNotParameters", [] (juce::String text) { return text.replace ("Parameters", "Settings"); }, true },
                       LoadCase { "ForeignRoot", [] (juce::String text) { return text.replace ("MoravelPreset", "OtherPreset"); }, false },
                       LoadCase { "NotXml", [] (juce::String) { return juce::String ("wet_dry = 0.5"); }, false }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
TEST_F (PresetBar, MarkerIsSetOncePerChangeWindowAndNotDuringAPreset)
{
    open();
    ASSERT_TRUE (saveAs ("Base"));

    // A factory preset: the old name stays for the settle time, and changes in that time are the
    // preset's. The settle time is stretched so that a slow machine still looks inside it.
    probe->setSettleTime (2000);
    // Factory preset 4. With the stretched settle time, both the preset's own changes and the
    // host's change made during the settle window count as part of the preset.
    probe->chooseMenuItem (1000 + 4);
    hostSets ("wet_dry", 0.3f);
    runMessageLoop (300);
    EXPECT_FALSE (probe->dirty()) << "the preset's own changes and those made meanwhile";
    EXPECT_EQ (probe->shownName(), "Base");
    EXPECT_TRUE (nameFollows ("Wide Tape Slap")) << probe->shownName();
    EXPECT_EQ (processor.getSavedPresetIdentity().factoryIndex, 4);
    EXPECT_TRUE (processor.getSavedPresetIdentity().isFactory);

    // The first host change after the settle time sets the marker.
    hostSets ("reverb_decay", 3.0f);
    ASSERT_TRUE (waitForMarker());
    // A second change in the same window leaves a single " *", not a second marker.
    hostSets ("reverb_decay", 5.0f);
    runMessageLoop (300);
    EXPECT_EQ (probe->shownName(), "Wide Tape Slap *");
}

TEST_F (PresetBar, MenuListsFactoryAndUserPresets)
{
    open();
    // Lists the menu's items as (item ID, text, enabled).
    const auto itemsOf = [] (const juce::PopupMenu& menu)
    {
        std::vector<std::tuple<int, juce::String, bool>> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.emplace_back (it.getItem().itemID, it.getItem().text, it.getItem().isEnabled);
        return items;
    };
    // Returns a copy of the named submenu, or an empty menu when there is none.
    const auto submenu = [] (const juce::PopupMenu& menu, const juce::String& name)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == name && it.getItem().subMenu != nullptr)
                return *it.getItem().subMenu;
        return juce::PopupMenu();
    };

    const auto empty = probe->menu();
    // The top level holds two items, the Factory and User submenus.
    EXPECT_EQ (itemsOf (empty).size(), 2u);
    const auto factory = itemsOf (submenu (empty, "Factory"));
    ASSERT_EQ (factory.size(), 15u);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ (factory[size_t (i)], std::make_tuple (1000 + i, juce::String (velvra::kFactoryPresetNames[i]), true));
    // With no user files, the User submenu holds one disabled placeholder with ID -1.
    EXPECT_EQ (itemsOf (submenu (empty, "User")), (std::vector { std::make_tuple (-1, juce::String ("No user presets"), false) }));

    // Written in the order "b", "A". The menu still lists "A" first and gives IDs from 2000 upward
    // in listed order.
    for (const auto* name : { "b", "A" })
    {
        ASSERT_TRUE (velvra::writeUserPreset (userFolder().getChildFile (juce::String (name) + ".mrp"), processor.parameterTree.copyState(), name));
    }
    EXPECT_EQ (itemsOf (submenu (probe->menu(), "User")),
               (std::vector { std::make_tuple (2000, juce::String ("A"), true), std::make_tuple (2001, juce::String ("b"), true) }));

    // Picks ID 2001, which is "b" in the sorted list.
    probe->chooseMenuItem (2001);
    EXPECT_TRUE (nameFollows ("b")) << probe->shownName();
}

//==============================================================================
struct OpeningCase
{
    const char* name;
    std::function<void (MoravelAudioProcessor&, const juce::File& userFolder)> prepare;
    const char* expectedName;
};

class PresetBarOpening : public PresetBar, public ::testing::WithParamInterface<OpeningCase>
{
};

TEST_P (PresetBarOpening, TakesTheIdentityFromTheProcessor)
{
    const auto c = GetParam();
    // Cleared before prepare. Only the cases that stand for a host restore set it back to true.
    processor.hasPresetIdentity = false;
    c.prepare (processor, userFolder());
    // A value no preset uses, so any preset loaded on opening would show up in the comparison.
    setPlain (processor, "reverb_decay", 12.5f); // away from every preset
    const auto before = plainValues (processor);

    open();

    EXPECT_EQ (probe->shownName(), c.expectedName);
    EXPECT_EQ (plainValues (processor), before) << "opening changes no parameter";
    // Opening the editor gives the processor an identity. The processor's identity also matches
    // what the editor shows.
    EXPECT_TRUE (processor.hasPresetIdentity.load());
    EXPECT_EQ (storedPath (processor), probe->userFile().getFullPathName());
    EXPECT_EQ (processor.getSavedPresetIdentity().isFactory, probe->isFactory());
}

// An index of 99 is clamped into the factory range. A user file that has vanished falls back to
// the "Just a Delay" name without loading its values.
INSTANTIATE_TEST_SUITE_P (
    Cases, PresetBarOpening,
    ::testing::Values (
        OpeningCase { "FreshInstance", [] (MoravelAudioProcessor&, const juce::File&) {}, "Just a Delay" },
        OpeningCase { "RestoredFactoryPreset",
                      [] (MoravelAudioProcessor& p, const juce::File&)
                      {
                          p.hasPresetIdentity = true;
                          p.setSavedPresetIdentity ({ true, 7, {} });
                      },
                      "Circle Delay" },
        OpeningCase { "DamagedIndexIsClamped",
                      [] (MoravelAudioProcessor& p, const juce::File&)
                      {
                          p.hasPresetIdentity = true;
                          p.setSavedPresetIdentity ({ true, 99, {} });
                      },
                      "Less Usable Vocal Chaos" },
        OpeningCase { "UserPresetStillThere",
                      [] (MoravelAudioProcessor& p, const juce::File& user)
                      {
                          const auto file = user.getChildFile ("Kept.mrp");
                          velvra::writeUserPreset (file, p.parameterTree.copyState(), "Kept");
                          p.hasPresetIdentity = true;
                          p.setSavedPresetIdentity ({ false, 0, file.getFullPathName() });
                      },
                      "Kept" },
        OpeningCase { "UserPresetVanished",
                      [] (MoravelAudioProcessor& p, const juce::File& user)
                      {
                          p.hasPresetIdentity = true;
                          p.setSavedPresetIdentity ({ false, 0, user.getChildFile ("Moved.mrp").getFullPathName() });
                      },
                      "Just a Delay" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (PresetBar, RestoreNamingAVanishedFileShowsJustADelayWithTheRestoredValues)
{
    open();
    // Saves a file that the host state captured below will name.
    ASSERT_TRUE (saveAs ("Moved Away"));
    setPlain (processor, "reverb_decay", 9.0f);
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    // Deletes the file after the state naming it was captured, so the restore names a file that no
    // longer exists.
    ASSERT_TRUE (userFolder().getChildFile ("Moved Away.mrp").deleteFile());

    // Factory preset 3 moves the identity elsewhere. The loop then waits out its settle time, so
    // the restore is not counted as part of that preset.
    probe->chooseMenuItem (1000 + 3);
    ASSERT_TRUE (runMessageLoopUntil ([this] { return ! probe->settling(); }, 6000));
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    editor->syncUIToState(); // what the processor's posted refresh does for its active editor

    EXPECT_EQ (probe->shownName(), "Just a Delay");
    EXPECT_TRUE (probe->isFactory());
    EXPECT_EQ (storedPath (processor), "");
    // The identity falls back to "Just a Delay", but the restored parameter values stay as the
    // host saved them.
    EXPECT_FLOAT_EQ (plain (processor, "reverb_decay"), 9.0f);
}
} // namespace
