// MoravelAudioProcessorEditor: the plug-in's window. One fixed design of 900 × 560 content units
// is scaled uniformly into a resizable window (600 × 373 to 1350 × 840, aspect 900 / 560) and
// centred. The editor owns every control, binds the controls to the processor's parameter tree,
// polls the processor's published values on a 33 ms timer (meters, bypass dimming, panel glow,
// the slide of the advanced strips) and re-reads the plug-in state in syncUIToState() after the
// host restores it. The three module panels can be dragged by their title strips to reorder
// delay and reverb, which writes `routing_mode`.
//
// Opening the editor never changes a parameter: the constructor restores a deep copy of the
// parameter state taken before anything was bound. Handlers that write parameters do so only
// when none of the guards `initialising`, the processor's `restoringState` and `suppressDirty`
// is set, and always through the host-notifying setters.
//
// Thread: message thread only. The editor must not outlive its processor.
#pragma once

#include "editor/AdvancedPanel.h"
#include "editor/Buttons.h"
#include "editor/ContentHolder.h"
#include "editor/CustomTooltipWindow.h"
#include "editor/DivisionClickLabel.h"
#include "editor/FeedbackKnob.h"
#include "editor/Header.h"
#include "editor/ModulePanel.h"
#include "editor/TinyResizer.h"
#include "editor/ValueEntryDismisser.h"
#include "editor/look/MeterScale.h"
#include "editor/look/MoravelLookAndFeel.h"
#include "editor/visuals/EnergyBeamComponent.h"
#include "editor/visuals/StarfieldComponent.h"
#include "presets/PresetIdentity.h"
#include "presets/UserPresetFiles.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class MoravelAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::Timer,
                                    private juce::Slider::Listener
{
public:
    explicit MoravelAudioProcessorEditor (MoravelAudioProcessor&);
    // User presets in `presetFolders` instead of the user's application-data folder (tests).
    MoravelAudioProcessorEditor (MoravelAudioProcessor&, velvra::PresetFolders presetFolders);
    ~MoravelAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override; // the 33 ms tick

    // Re-reads the routing, the switches without attachments and the advanced-strip flag from
    // the processor, places the panels and refreshes the layout. Called at the end of
    // construction and, through the processor, after a host state restore.
    void syncUIToState();

    // Makes factory preset `index` (0..14) the current preset: sets its 70 parameters, the
    // sync switches and a rotator restart at once; the name follows 500 ms later, and parameter
    // changes of those 500 ms do not mark the preset as changed.
    void applyFactoryPreset (int index);

    // Content design space and window limits, in content units and window pixels.
    static constexpr int kContentWidth = 900, kContentHeight = 560;
    static constexpr int kMinWidth = 600, kMinHeight = 373, kMaxWidth = 1350, kMaxHeight = 840;

private:
    friend struct MoravelEditorProbe; // test access to the editor's state
    friend struct MoravelPresetProbe; // test access to the preset bar

    // Components that draw from the editor's own state.
    friend class velvra::ContentHolder;
    friend class velvra::ModulePanel;

    // A bound control and its caption label, which shows the value while the control is dragged.
    struct SLPair
    {
        juce::Slider* slider;
        juce::Label* label;
        juce::String caption;
    };

    //==============================================================================
    // Content x of each item for one panel order (`reverbFirst` false, true).
    struct SlotLayout
    {
        int delayX, motionX, reverbX, beamX, routingX;
    };
    static constexpr SlotLayout kSlots[2] { { 8, 306, 604, 294, 553 }, { 306, 604, 8, 592, 255 } };
    static constexpr int kPanelY = 50, kPanelWidth = 286, kPanelHeight = 470, kBeamWidth = 12;
    static constexpr int kGroupWidth = 584;  // delay panel, beam gap and motion panel
    static constexpr int kDropThresholdX = 445;

    void makeLabel (juce::Component& parent, juce::Label& label, const juce::String& text, float size,
                    juce::Justification just);
    void styleKnob (juce::Slider& knob, const juce::String& firstTooltip);
    void installControlHandlers();

    // Guards shared by every handler that writes a parameter.
    bool handlersMayWrite() const;
    void setPlainValueNotifyingHost (const char* id, float plainValue);

    // Window and content geometry.
    void layoutContent();
    void setBoundsUnlessAnimating (juce::Component&, juce::Rectangle<int>);
    bool isHeldByDrag (const juce::Component&) const;

    // Panels, routing and the drag.
    const SlotLayout& currentSlots() const { return kSlots[reverbFirst ? 1 : 0]; }
    juce::Rectangle<int> slotBounds (const juce::Component&) const;
    std::array<velvra::ModulePanel*, 3> panelsInSlotOrder();
    void placePanelsInSlots();
    void snapPanelsToSlots();
    void writeRoutingMode();
    void readRoutingMode();
    void startPanelDrag (velvra::ModulePanel&, const juce::MouseEvent&);
    void movePanelDrag (const juce::MouseEvent&);
    void dropPanel (const juce::MouseEvent&);
    juce::Image snapshotOf (juce::Component&) const;

    // One level meter in `area` (content units): rows for `level`, a marker at `peak` (both
    // linear amplitudes), and `label` (may be null) turned by `rotation` radians.
    static void drawMeter (juce::Graphics&, juce::Rectangle<int> area, float level, float peak, const char* label,
                           float rotation);
    void paintMeters (juce::Graphics&) const; // both meters, over the content
    void repaintChangedMeters();

    // The module panels' controls: building and binding them, their handlers, their places and
    // the rules that show and hide them with the delay mode and the sync switches.
    struct PanelKnob;
    std::vector<PanelKnob> panelKnobs();
    void createPanelControls();
    void attachPanelControls();
    void installPanelControlHandlers();
    void layoutModuleControls();
    void layoutDelayPanel();
    void layoutReverbPanel();
    void layoutMotionPanel();
    void layoutAdvancedPanel();
    void updateTapVisibility();
    bool splitMotionLayout() const;
    void showRate2Controls (bool tap2Synced);
    void setSwitchNotifyingHost (const char* id, bool on);
    void followMotionSwitches();

    // Value text, typed value entry and division labels (PluginEditorValueText.cpp,
    // PluginEditorValueEntry.cpp).
    void bindValueLabels();
    void bindValueLabel (juce::Slider&, juce::Label&, const juce::String& parameterId);
    void bindDivisionLabel (velvra::DivisionClickLabel&, const char* modifierId, juce::Slider& timeSlider, juce::Slider& divisionSlider);
    void stepModifier (const char* modifierId, int step, int fallback);
    const SLPair* pairOf (const juce::Slider*) const;
    juce::String parameterIdOf (const juce::Slider*) const;
    float widthDisplayPercent (float plainValue) const;
    juce::String valueStringForSlider (juce::Slider*) const;
    juce::String divModifierSuffix (juce::Slider*) const;
    void updateDivisionLabels();
    void refreshStyleComboDisplay();
    void convertSyncedTapTimes();
    void setTooltipTexts();
    void showValueEntry (juce::Slider&);
    juce::String displayValueForSlider (juce::Slider&) const;
    std::optional<double> parseValueForSlider (juce::Slider&, const juce::String& typed);
    void commitValueEntry();
    void closeValueEntry();
    void postCloseValueEntry();
    static int lookupDivisionName (const juce::String&);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    // The preset bar (PluginEditorPresets.cpp).
    void installPresetBar();
    void takePresetIdentity();
    void refreshPresetIdentity();
    void refreshPresetNameDisplay();
    void showPresetName();
    void setPresetIdentity (const velvra::PresetIdentity&);
    void markDirty();
    void showPresetMenu();
    static juce::PopupMenu buildPresetMenu (const juce::Array<juce::File>& userPresets);
    void choosePresetMenuItem (int result, const juce::Array<juce::File>& userPresets);
    void loadUserPreset (const juce::File&);
    void finishLoadingUserPreset (const juce::ValueTree&, const juce::File&);
    void followPresetSwitches();
    void clearDirtyAfterPresetDelay (bool repaintAll);
    void savePresetFlow();
    void showSaveAsDialog();
    void saveUserPresetAs (const juce::String& typedName);
    void overwriteCurrentUserPreset();
    void deleteCurrentUserPreset();
    void deleteConfirmedUserPreset();
    void confirmPresetAction (juce::MessageBoxIconType, const juce::String& title, const juce::String& question,
                              const juce::String& confirmText, void (MoravelAudioProcessorEditor::*action)());
    void reportPresetFailure (const juce::String& title, const juce::String& message);
    juce::AlertWindow& makePresetDialog (const juce::String& title, const juce::String& message, juce::MessageBoxIconType,
                                         const juce::StringArray& buttons);
    void showPresetDialog (std::function<void (int result, juce::AlertWindow& closedDialog)> onResult);

    // The 33 ms tick, step by step.
    void updateMeters();
    void updatePanelGlow (float energyGlow);
    void stepBypassDimming (bool bypassed);
    void stepAdvancedSlide();
    void updateStarfieldVisibility();
    void setAdvancedStripsVisible (bool);

    //==============================================================================
    MoravelLookAndFeel lookAndFeel; // declared first: destroyed last
    MoravelAudioProcessor& processor;

    velvra::ContentHolder contentHolder { *this };
    juce::ComponentBoundsConstrainer sizeConstrainer;
    velvra::TinyResizer resizer { sizeConstrainer, *this };
    CustomTooltipWindow tooltipWindow;

    StarfieldComponent starfield;
    EnergyBeamComponent energyBeam;
    velvra::HeaderBg headerBg;
    velvra::VelvraTitleLabel titleLabel;
    velvra::BrandLinkLabel brandLink;
    juce::TextButton presetButton, savePresetButton, deletePresetButton;
    juce::Slider mixKnob, duckKnob, inputKnob, outputKnob;
    juce::Label mixLabel, duckLabel, inputLabel, outputLabel;

    velvra::ModulePanel delayPanel { 0, *this }, reverbPanel { 1, *this }, motionPanel { 2, *this };
    velvra::RoutingButton routingButton;
    velvra::AdvancedButton advancedButton;
    velvra::AdvancedPanel delayAdvPanel, reverbAdvPanel, motionAdvPanel;
    velvra::VisualsButton visualsButton;
    velvra::ManualButton manualButton;

    // Module controls whose handlers live here.
    juce::ToggleButton tapSyncToggle, motionSyncToggle, motionSync2Toggle;
    juce::ComboBox delayModeBox, delayStyleBox, delayStyle2Box;

    // Delay panel. Each tap's time and division knobs share one place and one label; only one
    // of them is visible, chosen by the SYNC toggle.
    velvra::PowerButton delayPowerButton;
    juce::Label delayModeLabel, delayStyleLabel, delayColumn1Label, delayColumn2Label;
    juce::Slider tap1TimeKnob, tap1DivisionKnob, tap2TimeKnob, tap2DivisionKnob;
    velvra::DivisionClickLabel tap1DivisionLabel, tap2DivisionLabel;
    juce::Slider delayMixKnob, toneKnob, saturationKnob, widthKnob;
    velvra::FeedbackKnob feedbackKnob;
    velvra::FeedbackLockButton feedbackLockButton;
    juce::Label delayMixLabel, feedbackLabel, toneLabel, saturationLabel, widthLabel;

    // Reverb panel.
    velvra::PowerButton reverbPowerButton;
    juce::ComboBox reverbStyleBox;
    juce::Slider reverbMixKnob, decayKnob, preDelayKnob, sizeKnob, lowCutKnob, highCutKnob;
    juce::Label reverbMixLabel, decayLabel, preDelayLabel, sizeLabel, lowCutLabel, highCutLabel;

    // Motion panel: tap 1's rotator, and tap 2's for the split layout (SYMM off).
    velvra::PowerButton motionPowerButton;
    velvra::SyMMButton symmButton;
    juce::Label motionColumn1Label, motionColumn2Label;
    juce::Slider depthKnob, rateKnob, rotatorDivisionKnob, chaosKnob, smoothKnob;
    velvra::DivisionClickLabel rateLabel;
    juce::Label depthLabel, chaosLabel, smoothLabel, shapeLabel;
    juce::ComboBox shapeBox;
    juce::Slider depth2Knob, rate2Knob, rotatorDivision2Knob, chaos2Knob, smooth2Knob;
    juce::Label depth2Label, rate2Label, chaos2Label, smooth2Label, shape2Label;
    juce::ComboBox shape2Box;

    // Advanced strips, two knobs each.
    juce::Slider tap1LevelKnob, tap2LevelKnob, reverbLevelKnob, dampingKnob, secondaryRateKnob, secondaryDepthKnob;
    juce::Label tap1LevelLabel, tap2LevelLabel, reverbLevelLabel, dampingLabel, secondaryRateLabel, secondaryDepthLabel;

    // Attachments last: destroyed before the controls they serve.
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    std::unique_ptr<SliderAttachment> mixAttachment, duckAttachment, inputAttachment, outputAttachment;
    std::unique_ptr<ComboBoxAttachment> delayModeAttachment, delayStyleAttachment, delayStyle2Attachment;
    std::unique_ptr<ButtonAttachment> visualsAttachment;
    std::vector<std::unique_ptr<SliderAttachment>> panelKnobAttachments;
    std::vector<std::unique_ptr<ComboBoxAttachment>> panelBoxAttachments;
    std::vector<std::unique_ptr<ButtonAttachment>> panelButtonAttachments;

    // Raw values read by the timer; null when the parameter is missing.
    std::atomic<float>* masterBypassValue = nullptr;
    std::array<std::atomic<float>*, 3> moduleActiveValues {}; // delay, reverb, motion

    // Value labels and the typed value box.
    std::vector<SLPair> sliderPairs;
    std::map<const juce::Slider*, juce::String> sliderParamIds;
    juce::Slider* draggedSlider = nullptr;
    std::unique_ptr<juce::TextEditor> valueEditor;
    juce::Component::SafePointer<juce::Slider> valueEditorSlider;
    juce::Component::SafePointer<juce::Label> valueEditorLabel;
    velvra::ValueEntryDismisser valueEntryDismisser { *this };

    // Preset identity (message thread).
    velvra::PresetFolders presetFolders;
    bool presetIsFactory = true;
    int presetFactoryIndex = 0;  // 0..14; -1 after a user preset was saved or loaded
    juce::File presetUserFile;   // empty for a factory preset
    bool presetDirty = false;    // parameters changed since the preset was applied, loaded or saved
    std::unique_ptr<juce::AlertWindow> presetDialog; // the open save box, question or failure alert

    //==============================================================================
    bool initialising = true;
    bool suppressDirty = false; // a preset is being applied; parameter changes are its own
    int presetSettleMs = 500;   // how long after a preset its own parameter changes keep arriving
    bool reverbFirst = false;   // the reverb panel sits in the left slot
    bool advancedOpen = false;
    float advancedAnim = 0.0f;  // slide-in amount 0..1
    bool advancedAnimating = false;
    bool lastTapSync = false;
    bool lastFeedbackLocked = false;
    bool lastBypass = false;
    float bypassDim = 0.0f;     // black overlay opacity, 0..0.6
    // Meter bars and held peaks as smoothed published positions (0..1 over −50..−3 dB).
    float inputLevel = 0.0f, outputLevel = 0.0f;
    float inputPeak = 0.0f, outputPeak = 0.0f;
    int inputPeakHold = 0, outputPeakHold = 0;
    std::array<velvra::meter::View, 2> shownMeters {}; // input, output: as last asked to be drawn

    // Panel drag (content units).
    bool panelDragging = false;
    bool groupDrag = false;
    velvra::ModulePanel* draggedPanel = nullptr;
    juce::Point<int> dragOffset, dragPos;
    juce::Image singleSnapshot, groupSnapshot;
    float snapshotScale = 1.0f; // snapshot pixels per content unit
    float dropPulsePhase = 0.0f;
    int dropSlotX = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoravelAudioProcessorEditor)
};
