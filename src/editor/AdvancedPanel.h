// The slide-in strip under a module panel (286 × 60 content units). It only draws its surface;
// the editor owns, places and slides the knobs on it. Thread: message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra
{
class AdvancedPanel : public juce::Component
{
public:
    void paint (juce::Graphics&) override;
};
} // namespace velvra
