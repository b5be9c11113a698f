/*
 * An opaque layer that lets clicks through and paints the window background colour.
 */
#include "gui/StarfieldComponent.h"

#include "gui/MoravelLookAndFeel.h"

StarfieldComponent::StarfieldComponent()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void StarfieldComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (MoravelLookAndFeel::kBackground));
}
