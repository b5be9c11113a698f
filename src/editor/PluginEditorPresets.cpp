// The preset bar: the name display with its " *" marker, the preset menu, SAVE and DEL with their
// dialogs, applying factory presets and loading user presets, and the preset identity handed to
// and taken back from the processor. Message thread only.
//
// A preset's own parameter changes reach the tree's properties, and so the dirty watcher, a few
// timer ticks later; suppressDirty covers them for 500 ms after a preset is applied or loaded.
// A failed write or delete keeps the identity as it was and says what failed in an alert.
#include "presets/FactoryPresets.h"
#include "processor/ParameterStateRestore.h"
#include "editor/PluginEditor.h"

namespace
{
constexpr int kFactoryMenuBase = 1000, kUserMenuBase = 2000;
constexpr float kDisabledAlpha = 0.4f;
constexpr const char* kNewPresetName = "My Preset";
constexpr const char* kNamePrompt = "Name:";
constexpr const char* kNotSavedTitle = "Preset Not Saved";

juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}
} // namespace

void MoravelAudioProcessorEditor::installPresetBar()
{
    velvra::prepareUserPresetFolders (presetFolders);

    savePresetButton.setButtonText ("SAVE");
    deletePresetButton.setButtonText ("DEL");
    presetButton.onClick = [this] { showPresetMenu(); };
    savePresetButton.onClick = [this] { savePresetFlow(); };
    deletePresetButton.onClick = [this] { deleteCurrentUserPreset(); };

    processor.presetDirtyWatcher.setOnChange ([this] { markDirty(); });
    takePresetIdentity();
}

//==============================================================================
// A fresh instance starts as "Just a Delay"; the constructor later puts back the parameter
// values it found, so only the identity and the rotator restart remain of it.
void MoravelAudioProcessorEditor::takePresetIdentity()
{
    if (! processor.hasPresetIdentity.load())
    {
        setPresetIdentity ({});
        presetDirty = false;
        applyFactoryPreset (0);
        refreshPresetNameDisplay();
        processor.hasPresetIdentity = true;
        return;
    }

    setPresetIdentity (velvra::storedPresetIdentity (processor));
    presetDirty = false;
    showPresetName();
}

// After a state restore (and around the constructor's own): a user preset whose file is gone
// falls back to "Just a Delay" without touching the parameters.
void MoravelAudioProcessorEditor::refreshPresetIdentity()
{
    auto identity = velvra::storedPresetIdentity (processor);
    if (! identity.isFactory && ! identity.userFile.existsAsFile())
        identity = {};

    setPresetIdentity (identity);
    presetDirty = false;
    refreshPresetNameDisplay();
}

void MoravelAudioProcessorEditor::setPresetIdentity (const velvra::PresetIdentity& identity)
{
    presetIsFactory = identity.isFactory;
    presetFactoryIndex = identity.factoryIndex;
    presetUserFile = identity.userFile;
}

void MoravelAudioProcessorEditor::refreshPresetNameDisplay()
{
    showPresetName();
    velvra::publishPresetIdentity (processor, { presetIsFactory, presetFactoryIndex, presetUserFile });
}

void MoravelAudioProcessorEditor::showPresetName()
{
    auto text = presetIsFactory ? juce::String (velvra::kFactoryPresetNames[juce::jlimit (0, velvra::kNumFactoryPresets - 1, presetFactoryIndex)])
                                : presetUserFile.getFileNameWithoutExtension();
    if (presetDirty)
        text << " *";

    if (presetButton.getButtonText() != text)
    {
        presetButton.setButtonText (text);
        presetButton.repaint();
    }

    // The look and feel draws a button's text alike whether it acts or not: a DEL that does
    // nothing is dimmed.
    const bool canDelete = ! presetIsFactory && presetUserFile.existsAsFile();
    deletePresetButton.setEnabled (canDelete);
    deletePresetButton.setAlpha (canDelete ? 1.0f : kDisabledAlpha);
}

// Set once per change window; the display follows on the next turn of the message loop.
void MoravelAudioProcessorEditor::markDirty()
{
    if (suppressDirty || presetDirty)
        return;

    presetDirty = true;
    juce::MessageManager::callAsync ([safeThis = SafePointer (this)]
    {
        if (auto* editor = safeThis.getComponent(); editor != nullptr && ! editor->suppressDirty)
            editor->refreshPresetNameDisplay();
    });
}

//==============================================================================
void MoravelAudioProcessorEditor::showPresetMenu()
{
    const auto userPresets = velvra::listUserPresets (presetFolders.user());
    auto menu = buildPresetMenu (userPresets);
    menu.setLookAndFeel (&lookAndFeel);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&presetButton),
                        [safeThis = SafePointer (this), userPresets] (int result)
                        {
                            if (auto* editor = safeThis.getComponent())
                                editor->choosePresetMenuItem (result, userPresets);
                        });
}

// "Factory" and "User" submenus; no item marks the current preset.
juce::PopupMenu MoravelAudioProcessorEditor::buildPresetMenu (const juce::Array<juce::File>& userPresets)
{
    juce::PopupMenu factoryMenu, userMenu, menu;

    for (int i = 0; i < velvra::kNumFactoryPresets; ++i)
        factoryMenu.addItem (kFactoryMenuBase + i, velvra::kFactoryPresetNames[i]);

    if (userPresets.isEmpty())
        userMenu.addItem (-1, "No user presets", false);

    for (int k = 0; k < userPresets.size(); ++k)
        userMenu.addItem (kUserMenuBase + k, userPresets[k].getFileNameWithoutExtension());

    menu.addSubMenu ("Factory", factoryMenu);
    menu.addSubMenu ("User", userMenu);
    return menu;
}

void MoravelAudioProcessorEditor::choosePresetMenuItem (int result, const juce::Array<juce::File>& userPresets)
{
    if (velvra::isFactoryPresetIndex (result - kFactoryMenuBase))
        applyFactoryPreset (result - kFactoryMenuBase);
    else if (result >= kUserMenuBase && result - kUserMenuBase < userPresets.size())
        loadUserPreset (userPresets[result - kUserMenuBase]);
}

void MoravelAudioProcessorEditor::applyFactoryPreset (int index)
{
    if (! velvra::isFactoryPresetIndex (index))
        return;

    suppressDirty = true;
    setPresetIdentity ({ true, index, {} });
    velvra::applyFactoryPresetEntries (processor.parameterTree, index);
    followPresetSwitches();
    processor.requestRotatorReset();
    clearDirtyAfterPresetDelay (false);
}

// An unreadable, foreign or non-XML file changes nothing.
void MoravelAudioProcessorEditor::loadUserPreset (const juce::File& file)
{
    const auto tree = velvra::readUserPreset (file, processor.parameterTree.state.getType());
    if (! tree)
        return;

    suppressDirty = true;
    juce::MessageManager::callAsync ([safeThis = SafePointer (this), loaded = *tree, file]
    {
        if (auto* editor = safeThis.getComponent())
            editor->finishLoadingUserPreset (loaded, file);
    });
}

void MoravelAudioProcessorEditor::finishLoadingUserPreset (const juce::ValueTree& tree, const juce::File& file)
{
    velvra::replaceParameterState (processor.parameterTree, tree);
    setPresetIdentity ({ false, -1, file });
    followPresetSwitches();
    clearDirtyAfterPresetDelay (true);
}

// The sync switches have no attachment: they follow the preset without running their handlers.
void MoravelAudioProcessorEditor::followPresetSwitches()
{
    const auto isOn = [this] (const char* id)
    {
        const auto* value = processor.parameterTree.getRawParameterValue (id);
        return value != nullptr && value->load() > 0.5f;
    };

    lastTapSync = isOn ("tap1_sync");
    tapSyncToggle.setToggleState (lastTapSync, juce::dontSendNotification);
    motionSyncToggle.setToggleState (isOn ("rotator_sync"), juce::dontSendNotification);
    followMotionSwitches();
    updateTapVisibility();
}

void MoravelAudioProcessorEditor::clearDirtyAfterPresetDelay (bool repaintAll)
{
    juce::Timer::callAfterDelay (presetSettleMs, [safeThis = SafePointer (this), repaintAll]
    {
        if (auto* editor = safeThis.getComponent())
        {
            editor->presetDirty = false;
            editor->suppressDirty = false;
            editor->refreshPresetNameDisplay();
            if (repaintAll)
                editor->repaint();
        }
    });
}

//==============================================================================
// SAVE: a new file unless the current preset is a user preset whose file exists, which is
// overwritten after a question.
void MoravelAudioProcessorEditor::savePresetFlow()
{
    if (presetIsFactory || ! presetUserFile.existsAsFile())
    {
        showSaveAsDialog();
        return;
    }

    confirmPresetAction (juce::MessageBoxIconType::QuestionIcon, "Overwrite Preset",
                         "Replace " + quoted (presetUserFile.getFileNameWithoutExtension()) + " with the current settings?",
                         "OVERWRITE", &MoravelAudioProcessorEditor::overwriteCurrentUserPreset);
}

void MoravelAudioProcessorEditor::showSaveAsDialog()
{
    const juce::String proposal = presetIsFactory ? juce::String (velvra::kFactoryPresetNames[juce::jlimit (0, velvra::kNumFactoryPresets - 1, presetFactoryIndex)])
                                                  : juce::String (kNewPresetName);

    auto& dialog = makePresetDialog ("Save Preset", kNamePrompt, juce::MessageBoxIconType::NoIcon, { "SAVE", "CANCEL" });
    dialog.addTextEditor ("name", proposal);

    // A name that could not stay inside "User" keeps the box open, the reason in place of
    // "Name:" until the name is edited, for the user to correct.
    static const juce::Identifier refusedName { "refusedName" };
    dialog.getButton ("SAVE")->onClick = [&dialog]
    {
        const auto typed = dialog.getTextEditorContents ("name");
        const auto problem = velvra::userPresetNameProblem (typed.trim());
        if (problem.isEmpty())
            dialog.exitModalState (1);
        else
            dialog.setMessage (problem);
        dialog.getProperties().set (refusedName, typed);
    };
    dialog.getTextEditor ("name")->onTextChange = [&dialog]
    {
        if (dialog.getTextEditorContents ("name") != dialog.getProperties()[refusedName].toString())
            dialog.setMessage (kNamePrompt);
    };

    showPresetDialog ([this] (int result, juce::AlertWindow& closed)
    {
        if (result == 1)
            saveUserPresetAs (closed.getTextEditorContents ("name"));
    });

    // Typing replaces the proposal at once. The box's buttons come first in its focus order, so
    // the window would hand its focus to SAVE whenever the window manager activates it (and
    // keys typed then would save the proposal): the name field shares their place in the order
    // and, lying above them, comes first. The window takes the focus only once it is shown.
    dialog.getTextEditor ("name")->setExplicitFocusOrder (1);
    juce::MessageManager::callAsync ([nameEditor = SafePointer<juce::TextEditor> (dialog.getTextEditor ("name"))]
    {
        if (nameEditor != nullptr)
            nameEditor->grabKeyboardFocus();
    });
}

// A blank name saves nothing; an existing file of that name is replaced without a question.
void MoravelAudioProcessorEditor::saveUserPresetAs (const juce::String& typedName)
{
    const auto name = typedName.trim();
    if (name.isEmpty())
        return;

    const auto file = velvra::userPresetFile (presetFolders.user(), name);
    if (! file)
    {
        reportPresetFailure (kNotSavedTitle, quoted (name) + " cannot name a preset. " + velvra::userPresetNameProblem (name));
        return;
    }

    if (const auto written = velvra::writeUserPreset (*file, processor.parameterTree.copyState(), name); written.failed())
    {
        reportPresetFailure (kNotSavedTitle, quoted (name) + " was not saved. " + written.getErrorMessage());
        return;
    }

    setPresetIdentity ({ false, -1, *file });
    presetDirty = false;
    refreshPresetNameDisplay();
}

// Writes to the file that is current when the user confirms.
void MoravelAudioProcessorEditor::overwriteCurrentUserPreset()
{
    const auto file = presetUserFile;
    if (presetIsFactory || file == juce::File())
        return;

    const auto name = file.getFileNameWithoutExtension();
    if (const auto written = velvra::writeUserPreset (file, processor.parameterTree.copyState(), name); written.failed())
    {
        reportPresetFailure (kNotSavedTitle, quoted (name) + " was not overwritten. " + written.getErrorMessage());
        return;
    }

    presetDirty = false;
    refreshPresetNameDisplay();
}

// DEL: after a question, the file goes and "Just a Delay" becomes the current preset.
void MoravelAudioProcessorEditor::deleteCurrentUserPreset()
{
    if (presetIsFactory || ! presetUserFile.existsAsFile())
        return;

    confirmPresetAction (juce::MessageBoxIconType::WarningIcon, "Delete Preset",
                         "Delete user preset " + quoted (presetUserFile.getFileNameWithoutExtension()) + "? This cannot be undone.",
                         "DELETE", &MoravelAudioProcessorEditor::deleteConfirmedUserPreset);
}

// Deletes the file that is current when the user confirms.
void MoravelAudioProcessorEditor::deleteConfirmedUserPreset()
{
    const auto file = presetUserFile;
    if (presetIsFactory || file == juce::File())
        return;

    if (! file.deleteFile())
    {
        reportPresetFailure ("Preset Not Deleted", quoted (file.getFileNameWithoutExtension()) + " could not be deleted from "
                                                       + quoted (file.getParentDirectory().getFullPathName())
                                                       + ". Check that this folder may be changed.");
        return;
    }

    applyFactoryPreset (0);
}

// A question with the confirming button first and "CANCEL" second; `action` runs on the first.
void MoravelAudioProcessorEditor::confirmPresetAction (juce::MessageBoxIconType icon, const juce::String& title,
                                                       const juce::String& question, const juce::String& confirmText,
                                                       void (MoravelAudioProcessorEditor::*action)())
{
    makePresetDialog (title, question, icon, { confirmText, "CANCEL" });
    showPresetDialog ([this, action] (int result, juce::AlertWindow&)
    {
        if (result == 1)
            (this->*action)();
    });
}

void MoravelAudioProcessorEditor::reportPresetFailure (const juce::String& title, const juce::String& message)
{
    makePresetDialog (title, message, juce::MessageBoxIconType::WarningIcon, { "OK" });
    showPresetDialog ({});
}

// The preset dialogs are the editor's own windows in its look, centred over it, and closed
// with it. The first button answers 1 (also Return), the last 0 (also Escape).
juce::AlertWindow& MoravelAudioProcessorEditor::makePresetDialog (const juce::String& title, const juce::String& message,
                                                                  juce::MessageBoxIconType icon, const juce::StringArray& buttons)
{
    presetDialog = std::make_unique<juce::AlertWindow> (title, message, icon, this);
    presetDialog->setLookAndFeel (&lookAndFeel);

    for (int i = 0; i < buttons.size(); ++i)
    {
        const bool first = i == 0, last = i == buttons.size() - 1;
        presetDialog->addButton (buttons[i], last ? 0 : i + 1, first ? juce::KeyPress (juce::KeyPress::returnKey) : juce::KeyPress(),
                                 last ? juce::KeyPress (juce::KeyPress::escapeKey) : juce::KeyPress());
    }

    return *presetDialog;
}

// Shows the dialog made last, modally; `onResult` runs while the editor exists, and the dialog
// is deleted after it.
void MoravelAudioProcessorEditor::showPresetDialog (std::function<void (int, juce::AlertWindow&)> onResult)
{
    presetDialog->enterModalState (true, juce::ModalCallbackFunction::create ([safeThis = SafePointer (this), onResult] (int result)
    {
        if (auto* editor = safeThis.getComponent())
        {
            const auto closed = std::move (editor->presetDialog);
            if (onResult != nullptr && closed != nullptr)
                onResult (result, *closed);
        }
    }), false);
}
