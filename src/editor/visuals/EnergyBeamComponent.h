// The 12-unit strip between the delay and motion panels. It moves and fades with the pair when
// the panels are dragged or snapped into their slots, and draws nothing. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EnergyBeamComponent : public juce::Component
{
public:
    void paint (juce::Graphics&) override {}
};
