// User preset files: the folders under the application-data folder, listing, reading and writing
// the ".mrp" XML files, and the rule for names a user may type. Knows no processor or editor:
// the editor's preset bar, the renderer's --preset-file and the loader's fuzz target share it.
//
// A file is UTF-8 XML with the root "MoravelPreset" (attributes "name" and "version" = "1.0")
// holding one child, the parameter tree as XML ("Parameters" with one "PARAM" per parameter).
// Writes go to a hidden temporary file beside the target, then replace the target in one
// rename, so a crash or a full disk never leaves a preset half-written.
//
// Thread: message thread for the folder and file work (the editor), or a tool's main thread.
// parseUserPreset and userPresetNameProblem are pure and may run anywhere.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

namespace velvra
{
// Where the presets live. The application-data folder is injectable so that tests never
// touch the real user's.
struct PresetFolders
{
    juce::File applicationData;

    // The user's application-data folder ("~/Library" on macOS).
    static PresetFolders standard();

    juce::File presetRoot() const; // applicationData/Velvra/Presets
    juce::File user() const;       // root/User: the only folder listed, read or written
    juce::File factory() const;    // root/Factory: created, never used
    juce::File legacyRoot() const; // applicationData/Moravel/Presets, copied once into root
};

inline constexpr const char* kUserPresetExtension = ".mrp";

// Copies the legacy folder into the root when the root does not exist yet, then creates the
// root, "Factory" and "User". Failures are ignored: the preset menu then lists nothing.
void prepareUserPresetFolders (const PresetFolders&);

// The ".mrp" files directly inside `userFolder` (no folders, no recursion), ordered by full
// path ignoring case. Empty when the folder is missing.
juce::Array<juce::File> listUserPresets (const juce::File& userFolder);

// Why `name` (already trimmed) cannot be a preset name, as one short sentence for the user;
// empty when it can. Refused: path separators, "." and "..", control characters, characters
// Windows or macOS do not allow in file names, and names too long for a file name. An empty
// name is not refused here: the caller decides what a blank name means.
juce::String userPresetNameProblem (const juce::String& name);

// The file of preset `name` directly inside `userFolder`; empty when the name is refused.
std::optional<juce::File> userPresetFile (const juce::File& userFolder, const juce::String& name);

// The parameter tree held by a preset document: the root must be "MoravelPreset" (any letter
// case); its first child named `treeType` (any case) is taken, else its first child element.
// The result always has the type `treeType`, so that the live tree keeps its own type whatever
// the file called it. Empty when the text is not such a document.
std::optional<juce::ValueTree> parseUserPreset (const juce::String& xmlText, const juce::Identifier& treeType);

// parseUserPreset on the bytes of a file (UTF-8, or UTF-16 with its byte-order mark). The
// entry point of the loader's fuzz target.
std::optional<juce::ValueTree> parseUserPresetData (const void* data, size_t size, const juce::Identifier& treeType);

// The largest preset file read. A real preset is about 6 KB; a larger file in the folder would
// only stall the message thread and fill memory.
inline constexpr juce::int64 kMaxUserPresetBytes = 1 << 20;

// parseUserPreset on a file; empty when the file is missing, a folder, unreadable or larger
// than kMaxUserPresetBytes (refused before it is read).
std::optional<juce::ValueTree> readUserPreset (const juce::File&, const juce::Identifier& treeType);

// Writes `parameters` as a preset called `name` to `target`, creating its folder when missing
// and replacing any file of that name. On failure the message says what failed, and an
// existing file is left as it was.
juce::Result writeUserPreset (const juce::File& target, const juce::ValueTree& parameters, const juce::String& name);
} // namespace velvra
