// The corner grip's drag: the window follows the mouse within the constrainer's limits and the
// user area of the display it is on.
#include "editor/TinyResizer.h"

#include "editor/look/MoravelLookAndFeel.h"

namespace velvra
{
juce::MouseCursor TinyResizer::getMouseCursor()
{
    return juce::MouseCursor::BottomRightCornerResizeCursor;
}

void TinyResizer::mouseDown (const juce::MouseEvent& e)
{
    dragging = true;
    boundsAtMouseDown = window->getBounds();
    screenPosAtMouseDown = e.getScreenPosition();
}

void TinyResizer::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    const auto moved = e.getScreenPosition() - screenPosAtMouseDown;
    auto bounds = boundsAtMouseDown.withSize (boundsAtMouseDown.getWidth() + moved.x, boundsAtMouseDown.getHeight() + moved.y);

    // Limits: the user area of the display showing most of the window, in the coordinates
    // the editor's bounds are given in.
    const auto screenArea = window->getScreenBounds();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screenArea);
    auto limits = display != nullptr ? display->userArea : screenArea;
    if (auto* parent = window->getParentComponent())
        limits = parent->getLocalArea (nullptr, limits);

    constrainer->checkBounds (bounds, window->getBounds(), limits, false, false, true, true);
    window->setBounds (bounds);
}

void TinyResizer::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

void TinyResizer::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    g.setColour (juce::Colour (MoravelLookAndFeel::kIdleOutline));
    for (const float d : { 2.0f, 5.0f, 8.0f })
        g.drawLine (w - d, h - 1.0f, w - 1.0f, h - d, 1.0f);
}
} // namespace velvra
