// The renderer's --snapshot: opens the plug-in's editor on a processor without showing it and
// paints it into a PNG file, so the editor can be looked at without a display. The file appears
// only when the whole picture was written. Message thread (the renderer's only thread).
#pragma once

#include "processor/PluginProcessor.h"

#include <optional>
#include <utility>

namespace velvra::cli
{
// Opens the editor at `size` (width, height in window pixels, inside the editor's limits) or,
// without one, at the size stored in the processor's state; lets it run a few timer ticks as it
// would on screen (two seconds of them `afterPlaying` audio, so its meters reach the levels the
// processor published), and writes the picture.
juce::Result writeEditorSnapshot (MoravelAudioProcessor& processor, const juce::File& png,
                                  std::optional<std::pair<int, int>> size, bool afterPlaying = false);
} // namespace velvra::cli
