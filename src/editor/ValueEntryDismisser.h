// Passes every button press in the content to the editor, which cancels an open value box when
// the press is outside it. Registered as a mouse listener on the content; message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra
{
struct ValueEntryDismisser : juce::MouseListener
{
    explicit ValueEntryDismisser (juce::MouseListener& editorToTell) : editor (&editorToTell) {}
    void mouseDown (const juce::MouseEvent& e) override { editor->mouseDown (e); }

    juce::MouseListener* editor;
};
} // namespace velvra
