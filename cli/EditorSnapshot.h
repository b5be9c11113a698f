// The renderer's --snapshot: opens the plug-in's editor on a processor without showing it and
// paints it into a PNG file, so the editor can be looked at without a display. The file appears
// only when the whole picture was written. Message thread (the renderer's only thread).
#pragma once

#include "plugin/PluginProcessor.h"

namespace velvra::cli
{
// Opens the editor at width × height window pixels (inside the editor's limits), lets it run a
// few timer ticks as it would on screen, and writes the picture.
juce::Result writeEditorSnapshot (MoravelAudioProcessor& processor, const juce::File& png, int width, int height);
} // namespace velvra::cli
