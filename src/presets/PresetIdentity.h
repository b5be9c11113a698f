// Which preset is current, as the processor keeps it for the host's saved state: a factory
// preset by index, or a user preset file. The editor hands its identity over whenever it
// shows a preset name and takes it back when it opens or after a state restore; the renderer
// hands over the user preset it loaded.
//
// Thread: message thread (or a tool's main thread). The processor exchanges the identity whole,
// so the host may save the state on any thread.
#pragma once

#include "processor/PluginProcessor.h"

namespace velvra
{
struct PresetIdentity
{
    bool isFactory = true;
    int factoryIndex = 0; // 0..14 for a factory preset; -1 after a user preset
    juce::File userFile;  // empty for a factory preset
};

void publishPresetIdentity (MoravelAudioProcessor&, const PresetIdentity&);

// The identity the processor holds, with the index clamped to the factory bank and a path that
// is not absolute read as no file.
PresetIdentity storedPresetIdentity (MoravelAudioProcessor&);
} // namespace velvra
