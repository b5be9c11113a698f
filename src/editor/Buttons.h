// The editor's small buttons. Each paints itself in the control style of the look and feel and
// keeps no state beyond its toggle (and the flag named below); the editor binds and places them.
// Thread: message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra
{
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
} // namespace velvra
