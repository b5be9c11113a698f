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

#include "editor/CustomTooltipWindow.h"
#include "editor/visuals/EnergyBeamComponent.h"
#include "editor/look/MeterScale.h"
#include "editor/look/MoravelLookAndFeel.h"
#include "editor/visuals/StarfieldComponent.h"
#include "processor/PluginProcessor.h"
#include "presets/PresetIdentity.h"
#include "presets/UserPresetFiles.h"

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

    //==============================================================================
    // Parent of everything visible except the tooltip window and the resizer; carries the
    // content transform. Draws the bypass dimming and the drag preview over its children.
    class ContentHolder : public juce::Component
    {
    public:
        explicit ContentHolder (MoravelAudioProcessorEditor& owner) : editor (&owner) {}
        void paintOverChildren (juce::Graphics&) override;

        MoravelAudioProcessorEditor* editor;
        float seriesFlowPhase = 0.0f; // 0..1, one pass of the series light
        float parallelPhase = 0.0f;   // radians, the breathing of the parallel glow
        float parallelGlow = 0.0f;

    private:
        void paintDragPreview (juce::Graphics&) const;
        void paintMeters (juce::Graphics&) const;
    };

    // The window's own bottom-right resize grip (10 × 10, window coordinates).
    class TinyResizer : public juce::Component
    {
    public:
        TinyResizer (juce::ComponentBoundsConstrainer& c, MoravelAudioProcessorEditor& owner)
            : constrainer (&c), editor (&owner) {}

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        juce::MouseCursor getMouseCursor() override;
        void paint (juce::Graphics&) override;

    private:
        juce::ComponentBoundsConstrainer* constrainer;
        MoravelAudioProcessorEditor* editor;
        bool dragging = false;
        juce::Rectangle<int> boundsAtMouseDown;
        juce::Point<int> screenPosAtMouseDown;
    };

    // One of the three module panels (286 × 470 content units); dragged by its title strip.
    class ModulePanel : public juce::Component
    {
    public:
        ModulePanel (int panelIndex, MoravelAudioProcessorEditor& owner) : index (panelIndex), editor (&owner) {}

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        static constexpr const char* kTitles[] { "DELAY", "REVERB", "MOTION" };
        static constexpr float kTitleStripHeight = 26.0f;

        int index;                           // 0 delay, 1 reverb, 2 motion
        MoravelAudioProcessorEditor* editor;
        bool split = false;                  // motion panel: draw the column divider
        bool off = false;                    // the module is switched off
        float activeAmount = 0.0f;           // eases to 1 while on, 0 while off
        bool flowOn = false;                 // draw the glow
        bool flowParallel = false;           // parallel (true) or series (false) glow
        float glow = 0.0f;
        float flowOffset = 0.0f, flowTotal = 0.0f, flowPos = 0.0f; // series light, in chain units

        // Adds the part of the title strip the glow may cover with the current flow values.
        void addGlowArea (juce::RectangleList<int>&) const;

    private:
        void paintGlow (juce::Graphics&, float w, float h) const;
        float seriesLightDistance (int column) const;
    };

    // The slide-in strip under a module panel (286 × 60).
    class AdvancedPanel : public juce::Component
    {
    public:
        void paint (juce::Graphics&) override;
    };

    class HeaderBg : public juce::Component
    {
    public:
        void paint (juce::Graphics&) override;
    };

    // The product wordmark in the header; a click toggles the master bypass.
    class VelvraTitleLabel : public juce::Label
    {
    public:
        VelvraTitleLabel();

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        juce::MouseCursor getMouseCursor() override;
        void paint (juce::Graphics&) override;

        std::function<void()> clickHandler;
        float bypassAmount = 0.0f; // 0 running .. 1 bypassed; fades the wordmark to 18 %

    private:
        std::unique_ptr<juce::Drawable> wordmark;
    };

    // The maker's wordmark at the right of the header; a click opens the user manual.
    class BrandLinkLabel : public juce::Label
    {
    public:
        BrandLinkLabel();

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        juce::MouseCursor getMouseCursor() override;
        void paint (juce::Graphics&) override;

    private:
        std::unique_ptr<juce::Drawable> wordmark;
    };

    // A module's power switch: on (toggle state) while the module runs.
    class PowerButton : public juce::ToggleButton
    {
    public:
        void paint (juce::Graphics&) override;
    };

    // Symmetric motion of the two delay taps (on) or one set of motion controls per tap (off).
    class SyMMButton : public juce::ToggleButton
    {
    public:
        void paint (juce::Graphics&) override;
    };

    // Series / parallel switch under the panels; `parallel` mirrors its toggle state.
    class RoutingButton : public juce::ToggleButton
    {
    public:
        void paint (juce::Graphics&) override;

        bool parallel = false;
    };

    // Shows and hides the starfield behind the panels.
    class VisualsButton : public juce::ToggleButton
    {
    public:
        void paint (juce::Graphics&) override;
    };

    // Tap 2's feedback follows the shared feedback knob (locked) or its own ring (unlocked).
    class FeedbackLockButton : public juce::ToggleButton
    {
    public:
        void paint (juce::Graphics&) override;
    };

    // Opens and closes the advanced strips; `open` mirrors the editor's advancedOpen.
    class AdvancedButton : public juce::TextButton
    {
    public:
        void paint (juce::Graphics&) override;

        bool open = false;
    };

    // Opens the user manual in the default browser.
    class ManualButton : public juce::TextButton
    {
    public:
        juce::MouseCursor getMouseCursor() override;
        void paint (juce::Graphics&) override;
    };

    // The shared feedback knob (`macro_feedback`). While the feedback is unlocked, an outer
    // ring shows `tap2_feedback_independent` (0..0.95): dragging in the ring band sets it,
    // 200 units of upward movement spanning the range, and an Alt-click there copies the
    // knob's own value into it. Ring writes are host-notifying without a gesture. Locked, the
    // knob is a plain slider.
    class FeedbackKnob : public juce::Slider
    {
    public:
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        // Set by the editor at construction; a missing lock disables the ring.
        juce::AudioProcessorValueTreeState* apvts = nullptr;
        std::atomic<float>* lockedValue = nullptr;
        std::atomic<float>* tap2Value = nullptr;

        static constexpr float kRingMax = 0.95f;

    private:
        bool ringActive() const;
        bool inRingBand (juce::Point<float>) const;
        void writeTap2 (float value);

        bool ringDragging = false;
        float ringStartY = 0.0f, ringStartValue = 0.0f;
    };

    // A caption under a tempo-synced knob pair (time and division share one label). While its
    // sync is on it shows the division; a click cycles the modifier Dot → Note → Trip, a double
    // click (two presses within 599 ms and 4 pixels) opens the value box instead.
    class DivisionClickLabel : public juce::Label
    {
    public:
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override {}
        juce::MouseCursor getMouseCursor() override;
        void paint (juce::Graphics&) override;

        bool clickable = false;      // its sync is on
        bool modifierActive = false; // the modifier is Dot or Trip
        juce::int64 lastClickMs = 0;
        juce::Point<int> lastClickPos;
        std::function<void()> onCycle, onCycleBack, onEdit;
    };

    // Passes every button press in the content to the editor, which cancels an open value box
    // when the press is outside it.
    struct ValueEntryDismisser : juce::MouseListener
    {
        explicit ValueEntryDismisser (MoravelAudioProcessorEditor& owner) : editor (&owner) {}
        void mouseDown (const juce::MouseEvent& e) override { editor->mouseDown (e); }

        MoravelAudioProcessorEditor* editor;
    };

    // A bound control and its caption label, which shows the value while the control is dragged.
    struct SLPair
    {
        juce::Slider* slider;
        juce::Label* label;
        juce::String caption;
    };

    // Marks the preset as changed on any property change of the parameter tree.
    class PresetDirtyWatcher : public juce::ValueTree::Listener
    {
    public:
        explicit PresetDirtyWatcher (MoravelAudioProcessorEditor& owner) : editor (&owner) {}
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    private:
        MoravelAudioProcessorEditor* editor;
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
    std::array<ModulePanel*, 3> panelsInSlotOrder();
    void placePanelsInSlots();
    void snapPanelsToSlots();
    void writeRoutingMode();
    void readRoutingMode();
    void startPanelDrag (ModulePanel&, const juce::MouseEvent&);
    void movePanelDrag (const juce::MouseEvent&);
    void dropPanel (const juce::MouseEvent&);
    juce::Image snapshotOf (juce::Component&) const;

    // One level meter in `area` (content units): rows for `level`, a marker at `peak` (both
    // linear amplitudes), and `label` (may be null) turned by `rotation` radians.
    static void drawMeter (juce::Graphics&, juce::Rectangle<int> area, float level, float peak, const char* label,
                           float rotation);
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
    void bindDivisionLabel (DivisionClickLabel&, const char* modifierId, juce::Slider& timeSlider, juce::Slider& divisionSlider);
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

    ContentHolder contentHolder { *this };
    juce::ComponentBoundsConstrainer sizeConstrainer;
    TinyResizer resizer { sizeConstrainer, *this };
    CustomTooltipWindow tooltipWindow;

    StarfieldComponent starfield;
    EnergyBeamComponent energyBeam;
    HeaderBg headerBg;
    VelvraTitleLabel titleLabel;
    BrandLinkLabel brandLink;
    juce::TextButton presetButton, savePresetButton, deletePresetButton;
    juce::Slider mixKnob, duckKnob, inputKnob, outputKnob;
    juce::Label mixLabel, duckLabel, inputLabel, outputLabel;

    ModulePanel delayPanel { 0, *this }, reverbPanel { 1, *this }, motionPanel { 2, *this };
    RoutingButton routingButton;
    AdvancedButton advancedButton;
    AdvancedPanel delayAdvPanel, reverbAdvPanel, motionAdvPanel;
    VisualsButton visualsButton;
    ManualButton manualButton;

    // Module controls whose handlers live here.
    juce::ToggleButton tapSyncToggle, motionSyncToggle, motionSync2Toggle;
    juce::ComboBox delayModeBox, delayStyleBox, delayStyle2Box;

    // Delay panel. Each tap's time and division knobs share one place and one label; only one
    // of them is visible, chosen by the SYNC toggle.
    PowerButton delayPowerButton;
    juce::Label delayModeLabel, delayStyleLabel, delayColumn1Label, delayColumn2Label;
    juce::Slider tap1TimeKnob, tap1DivisionKnob, tap2TimeKnob, tap2DivisionKnob;
    DivisionClickLabel tap1DivisionLabel, tap2DivisionLabel;
    juce::Slider delayMixKnob, toneKnob, saturationKnob, widthKnob;
    FeedbackKnob feedbackKnob;
    FeedbackLockButton feedbackLockButton;
    juce::Label delayMixLabel, feedbackLabel, toneLabel, saturationLabel, widthLabel;

    // Reverb panel.
    PowerButton reverbPowerButton;
    juce::ComboBox reverbStyleBox;
    juce::Slider reverbMixKnob, decayKnob, preDelayKnob, sizeKnob, lowCutKnob, highCutKnob;
    juce::Label reverbMixLabel, decayLabel, preDelayLabel, sizeLabel, lowCutLabel, highCutLabel;

    // Motion panel: tap 1's rotator, and tap 2's for the split layout (SYMM off).
    PowerButton motionPowerButton;
    SyMMButton symmButton;
    juce::Label motionColumn1Label, motionColumn2Label;
    juce::Slider depthKnob, rateKnob, rotatorDivisionKnob, chaosKnob, smoothKnob;
    DivisionClickLabel rateLabel;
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
    ValueEntryDismisser valueEntryDismisser { *this };

    // Preset identity (message thread).
    velvra::PresetFolders presetFolders;
    bool presetIsFactory = true;
    int presetFactoryIndex = 0;  // 0..14; -1 after a user preset was saved or loaded
    juce::File presetUserFile;   // empty for a factory preset
    bool presetDirty = false;    // parameters changed since the preset was applied, loaded or saved
    PresetDirtyWatcher presetDirtyWatcher { *this };
    std::unique_ptr<juce::AlertWindow> presetDialog; // the open save box, question or failure alert

    //==============================================================================
    bool initialising = true;
    bool suppressDirty = false; // a preset is being applied; parameter changes are its own
    bool reverbFirst = false;   // the reverb panel sits in the left slot
    bool advancedOpen = false;
    float advancedAnim = 0.0f;  // slide-in amount 0..1
    bool advancedAnimating = false;
    bool lastTapSync = false;
    bool lastFeedbackLocked = false;
    bool lastBypass = false;
    float bypassDim = 0.0f;     // black overlay opacity, 0..0.6
    float inputLevel = 0.0f, outputLevel = 0.0f;
    float inputPeak = 0.0f, outputPeak = 0.0f;
    int inputPeakHold = 0, outputPeakHold = 0;
    std::array<velvra::meter::View, 2> shownMeters {}; // input, output: as last asked to be drawn

    // Panel drag (content units).
    bool panelDragging = false;
    bool groupDrag = false;
    ModulePanel* draggedPanel = nullptr;
    juce::Point<int> dragOffset, dragPos;
    juce::Image singleSnapshot, groupSnapshot;
    float snapshotScale = 1.0f; // snapshot pixels per content unit
    float dropPulsePhase = 0.0f;
    int dropSlotX = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoravelAudioProcessorEditor)
};
