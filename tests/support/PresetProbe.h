// Test support for the preset bar: an editor whose user presets live in a temporary
// application-data folder, the message loop run for the editor's posted and delayed steps, and
// the dialogs found and answered as a user would.
#pragma once

#include "editor/PluginEditor.h"

#include <functional>

namespace velvra::test
{
inline void runMessageLoop (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Runs the message loop until `condition` holds or `timeoutMs` passed; the condition's last value.
inline bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (! condition() && juce::Time::getMillisecondCounter() < end)
        runMessageLoop (10);
    return condition();
}

// The alert or dialog that is modal now, once it has appeared.
inline juce::AlertWindow* waitForAlert()
{
    juce::AlertWindow* alert = nullptr;
    runMessageLoopUntil ([&alert]
    {
        alert = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
        return alert != nullptr;
    });
    return alert;
}

// Presses the alert's button `result` (1 the first, 0 the last) and lets its callback run: the
// alert is deleted once its callback has returned.
inline void answerAlert (juce::Component& alert, int result)
{
    juce::Component::SafePointer<juce::Component> answered (&alert);
    alert.exitModalState (result);
    runMessageLoopUntil ([&answered] { return answered == nullptr; });
}

// A temporary application-data folder, removed with everything in it. Its name is its own:
// the tests run as parallel processes, and a name that is merely unused when asked for can be
// handed to two of them at once, one then deleting the other's folder.
struct TemporaryApplicationData
{
    TemporaryApplicationData()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("velvra-appdata-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TemporaryApplicationData() { folder.deleteRecursively(); }

    velvra::PresetFolders folders() const { return { folder }; }

    juce::File folder;
};
} // namespace velvra::test

struct MoravelPresetProbe
{
    using Editor = MoravelAudioProcessorEditor;

    explicit MoravelPresetProbe (Editor& e) : editor (e) {}

    juce::String shownName() const { return editor.presetButton.getButtonText(); }
    bool deleteEnabled() const { return editor.deletePresetButton.isEnabled(); }
    bool isFactory() const { return editor.presetIsFactory; }
    int factoryIndex() const { return editor.presetFactoryIndex; }
    juce::File userFile() const { return editor.presetUserFile; }
    bool dirty() const { return editor.presetDirty; }
    bool settling() const { return editor.suppressDirty; } // a preset's own changes are still arriving
    void setSettleTime (int milliseconds) { editor.presetSettleMs = milliseconds; }
    bool tapSyncOn() const { return editor.tapSyncToggle.getToggleState(); }

    void clickSave() { editor.savePresetButton.onClick(); }
    void clickDelete() { editor.deletePresetButton.onClick(); }
    void chooseMenuItem (int result) { editor.choosePresetMenuItem (result, userPresets()); }
    void load (const juce::File& file) { editor.loadUserPreset (file); }

    juce::Array<juce::File> userPresets() const { return velvra::listUserPresets (editor.presetFolders.user()); }
    juce::PopupMenu menu() const { return Editor::buildPresetMenu (userPresets()); }
    juce::AlertWindow* saveDialog() const
    {
        return editor.presetDialog != nullptr && editor.presetDialog->getName() == "Save Preset" ? editor.presetDialog.get() : nullptr;
    }

    // Types `name` into the open "Save Preset" box and presses its SAVE button.
    void typeNameAndSave (const juce::String& name)
    {
        editor.presetDialog->getTextEditor ("name")->setText (name);
        editor.presetDialog->getButton ("SAVE")->onClick();
        velvra::test::runMessageLoop (20);
    }

    Editor& editor;
};
