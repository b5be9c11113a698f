// Test support: reads and drives the editor's private state the way the window and the timer
// would, and builds synthetic mouse events for its components.
#pragma once

#include "editor/PluginEditor.h"

#include <map>
#include <stdexcept>
#include <string>

namespace velvra::test
{
// Every parameter's plain value, in the processor's order.
inline std::vector<float> plainValues (MoravelAudioProcessor& processor)
{
    // Parameters that are not RangedAudioParameter are skipped, so an index here matches the
    // processor's order only while every parameter is ranged.
    std::vector<float> values;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            values.push_back (ranged->convertFrom0to1 (ranged->getValue()));
    return values;
}

// Turns the plain value into the normalised range and notifies the host, so listeners and
// attachments see the change as they would from automation.
inline void setPlain (MoravelAudioProcessor& processor, const char* id, float plainValue)
{
    auto* p = processor.parameterTree.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
}

// Reads the raw atomic the audio code uses, not the host's normalised view.
inline float plain (MoravelAudioProcessor& processor, const char* id)
{
    return processor.parameterTree.getRawParameterValue (id)->load();
}

// Counts host-notified changes of every parameter of a processor while it exists.
struct ParameterWriteCounter : juce::AudioProcessorParameter::Listener
{
    // Listens to every parameter from construction on, so the counter must be destroyed before the
    // processor; the destructor removes the same listeners.
    explicit ParameterWriteCounter (MoravelAudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~ParameterWriteCounter() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    // Counts each notification of any parameter, with no record of which parameter changed or to
    // what value.
    void parameterValueChanged (int, float) override { ++writes; }
    void parameterGestureChanged (int, bool) override {}

    MoravelAudioProcessor& processor;
    int writes = 0;
};

// A mouse event on `component` at `position` (its own coordinates) of a press that began at
// `downPosition`, with the left button and `extraModifiers` (Alt, for instance) held.
inline juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> position, juce::Point<float> downPosition,
                                      int extraModifiers = 0)
{
    // The press and the current event share one timestamp, so the event looks instant to any code
    // that measures time.
    const auto now = juce::Time::getCurrentTime();
    // The click count is 1, and the event reports a drag only when position and downPosition
    // differ.
    return { juce::Desktop::getInstance().getMainMouseSource(), position,
             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extraModifiers),
             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now,
             downPosition, now, 1, position != downPosition };
}
} // namespace velvra::test

// Reaches into the editor's private members so tests can read its widgets and state and call its
// handlers and timer directly, with no window or message loop.
struct MoravelEditorProbe
{
    using Editor = MoravelAudioProcessorEditor;

    explicit MoravelEditorProbe (Editor& e) : editor (e) {}

    juce::Component& content() { return editor.contentHolder; }
    juce::AffineTransform contentTransform() const { return editor.contentHolder.getTransform(); }

    juce::Component& delayPanel() { return editor.delayPanel; }
    juce::Component& reverbPanel() { return editor.reverbPanel; }
    juce::Component& motionPanel() { return editor.motionPanel; }
    juce::Component& energyBeam() { return editor.energyBeam; }
    juce::Component& advancedStrip() { return editor.delayAdvPanel; }
    juce::Component& visualsButton() { return editor.visualsButton; }
    juce::ToggleButton& routingButton() { return editor.routingButton; }
    juce::TextButton& advancedButton() { return editor.advancedButton; }
    juce::ToggleButton& tapSyncToggle() { return editor.tapSyncToggle; }
    juce::ToggleButton& motionSyncToggle() { return editor.motionSyncToggle; }
    juce::Component& resizer() { return editor.resizer; }

    // The module panels' controls.
    juce::Slider& feedbackKnob() { return editor.feedbackKnob; }
    juce::Button& feedbackLockButton() { return editor.feedbackLockButton; }
    juce::Button& symmButton() { return editor.symmButton; }
    juce::ToggleButton& motionSync2Toggle() { return editor.motionSync2Toggle; }
    juce::ComboBox& delayModeBox() { return editor.delayModeBox; }
    juce::Label& rate2Label() { return editor.rate2Label; }
    juce::Label& tap1LevelLabel() { return editor.tap1LevelLabel; }
    juce::Component& delayPowerButton() { return editor.delayPowerButton; }
    juce::Label& titleLabel() { return editor.titleLabel; }
    bool motionSplit() const { return editor.motionPanel.split; }
    // Runs the editor's timer callback once, right away, in place of the timer.
    void tick() { editor.timerCallback(); }

    // Where the title-strip glow of a panel may draw with its current flow values.
    juce::RectangleList<int> glowArea (juce::Component& panel) const
    {
        // Only the three module panels add a glow area; any other component gives an empty list.
        juce::RectangleList<int> area;
        for (auto* p : { &editor.delayPanel, &editor.reverbPanel, &editor.motionPanel })
            if (p == &panel)
                p->addGlowArea (area);
        return area;
    }
    void setSuppressDirty (bool on) { editor.suppressDirty = on; }

    // The controls that the delay mode and the sync switches show and hide, by name.
    std::map<std::string, juce::Component*> switchedControls()
    {
        // Each name maps to the component it names, so a test can check which ones are visible
        // after a mode or sync change.
        return { { "tap1Time", &editor.tap1TimeKnob }, { "tap1Division", &editor.tap1DivisionKnob },
                 { "tap2Time", &editor.tap2TimeKnob }, { "tap2Division", &editor.tap2DivisionKnob },
                 { "tap2Label", &editor.tap2DivisionLabel }, { "tap2Level", &editor.tap2LevelKnob },
                 { "style2", &editor.delayStyle2Box }, { "lock", &editor.feedbackLockButton },
                 { "symm", &editor.symmButton }, { "rate", &editor.rateKnob },
                 { "rateDivision", &editor.rotatorDivisionKnob }, { "depth2", &editor.depth2Knob },
                 { "rate2", &editor.rate2Knob }, { "rate2Division", &editor.rotatorDivision2Knob },
                 { "sync2", &editor.motionSync2Toggle } };
    }

    // Value text, division labels and the typed value box.
    juce::Slider& slider (const juce::String& parameterId)
    {
        // Searches the editor's slider-to-parameter bindings in order; a parameter with no slider
        // throws, so a test fails clearly and never gets a dangling reference.
        for (auto& [slider, id] : editor.sliderParamIds)
            if (id == parameterId)
                return *const_cast<juce::Slider*> (slider);
        throw std::runtime_error ("no slider bound to " + parameterId.toStdString());
    }
    size_t numValuePairs() const { return editor.sliderPairs.size(); }
    // Finds the value label through the editor's slider pairing, so the parameter must have a
    // paired label.
    juce::Label& labelOf (const juce::String& parameterId) { return *editor.pairOf (&slider (parameterId))->label; }
    juce::String valueText (const juce::String& parameterId) { return editor.valueStringForSlider (&slider (parameterId)); }
    juce::String entryText (const juce::String& parameterId) { return editor.displayValueForSlider (slider (parameterId)); }
    void openEntry (const juce::String& parameterId) { editor.showValueEntry (slider (parameterId)); }
    juce::TextEditor* valueEditor() { return editor.valueEditor.get(); }
    juce::Slider* valueEditorSlider() { return editor.valueEditorSlider.getComponent(); }
    // The text is set without a notification, so only commitValueEntry parses it and writes the
    // parameter, just as pressing return would.
    void typeAndReturn (const juce::String& parameterId, const juce::String& text)
    {
        openEntry (parameterId);
        editor.valueEditor->setText (text, juce::dontSendNotification);
        editor.commitValueEntry();
    }
    void dragStart (const juce::String& parameterId) { editor.sliderDragStarted (&slider (parameterId)); }
    void dragEnd (const juce::String& parameterId) { editor.sliderDragEnded (&slider (parameterId)); }
    void doubleClickLabel (juce::Label& label)
    {
        // The event is sent to the editor's own handler at a fixed spot (5, 5) with no movement,
        // and its source is the label.
        editor.mouseDoubleClick (velvra::test::mouseEventOn (label, { 5.0f, 5.0f }, { 5.0f, 5.0f }));
    }
    velvra::DivisionClickLabel& tap1DivisionLabel() { return editor.tap1DivisionLabel; }
    juce::ComboBox& delayStyleBox() { return editor.delayStyleBox; }
    juce::ComboBox& delayStyle2Box() { return editor.delayStyle2Box; }
    static int lookupDivisionName (const juce::String& s) { return Editor::lookupDivisionName (s); }

    bool reverbFirst() const { return editor.reverbFirst; }
    bool parallel() const { return editor.routingButton.parallel; }
    float bypassDim() const { return editor.bypassDim; }
    float advancedAnim() const { return editor.advancedAnim; }
    bool advancedAnimating() const { return editor.advancedAnimating; }

    void tick (int times)
    {
        for (int i = 0; i < times; ++i)
            editor.timerCallback();
    }

    // Presses in `panel`'s title strip, drags and releases at content point `release`.
    void dragPanel (juce::Component& panel, juce::Point<float> release)
    {
        // The press point lies in the panel's title strip, in the panel's own coordinates.
        const juce::Point<float> grab { 150.0f, 12.0f };
        // The release point comes in content coordinates and is moved into the panel's coordinates
        // so that all three events use one frame.
        const auto releaseInPanel = panel.getLocalPoint (&content(), release);

        // Down, drag and up run in that order through the panel's handlers; the drag and the
        // release share one point, so the whole move is a single step.
        panel.mouseDown (velvra::test::mouseEventOn (panel, grab, grab));
        panel.mouseDrag (velvra::test::mouseEventOn (panel, releaseInPanel, grab));
        panel.mouseUp (velvra::test::mouseEventOn (panel, releaseInPanel, grab));
    }

    static void drawMeter (juce::Graphics& g, juce::Rectangle<int> area, float level, float peak, const char* label,
                           float rotation)
    {
        // Forwards to the editor's private static drawing routine so a test can paint a meter into
        // any Graphics.
        Editor::drawMeter (g, area, level, peak, label, rotation);
    }

    // Ends every slide of the desktop animator at its destination.
    static void finishAnimations() { juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true); }

    // Held by reference, so the probe must not outlive the editor it was made for.
    Editor& editor;
};
