#include "presets/UserPresetFiles.h"
#include "processor/Utf8Text.h"
#include "processor/XmlNesting.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace velvra
{
namespace
{
constexpr const char* kRootTag = "MoravelPreset";
constexpr const char* kVersion = "1.0";

// Characters Windows refuses in file names (macOS refuses ':' and '/' of these).
constexpr const char* kForbiddenCharacters = "\\/:*?\"<>|";

// A file name may hold 255 bytes; the name also gets ".mrp", and the temporary file a dot,
// ".tmp" and possibly " (2)".
constexpr int kMaxNameLength = 100;    // characters
constexpr size_t kMaxNameBytes = 200;  // in UTF-8

bool isControlCharacter (juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

const juce::XmlElement* chooseParametersElement (const juce::XmlElement& root, const juce::Identifier& treeType)
{
    const juce::XmlElement* firstElement = nullptr;

    for (auto* child : root.getChildIterator())
    {
        if (child->isTextElement())
            continue;

        if (child->getTagName().equalsIgnoreCase (treeType.toString()))
            return child;

        if (firstElement == nullptr)
            firstElement = child;
    }

    return firstElement;
}
} // namespace

PresetFolders PresetFolders::standard()
{
    return { juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory) };
}

juce::File PresetFolders::presetRoot() const { return applicationData.getChildFile ("Velvra").getChildFile ("Presets"); }
juce::File PresetFolders::user() const { return presetRoot().getChildFile ("User"); }
juce::File PresetFolders::factory() const { return presetRoot().getChildFile ("Factory"); }
juce::File PresetFolders::legacyRoot() const { return applicationData.getChildFile ("Moravel").getChildFile ("Presets"); }

void prepareUserPresetFolders (const PresetFolders& folders)
{
    if (folders.legacyRoot().isDirectory() && ! folders.presetRoot().isDirectory())
        folders.legacyRoot().copyDirectoryTo (folders.presetRoot());

    for (const auto& folder : { folders.presetRoot(), folders.factory(), folders.user() })
        folder.createDirectory();
}

juce::Array<juce::File> listUserPresets (const juce::File& userFolder)
{
    if (! userFolder.isDirectory())
        return {};

    auto files = userFolder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + kUserPresetExtension);
    std::stable_sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
                      { return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0; });
    return files;
}

juce::String userPresetNameProblem (const juce::String& name)
{
    if (name == "." || name == "..")
        return "\".\" and \"..\" cannot name a preset.";

    for (auto c = name.getCharPointer(); ! c.isEmpty(); ++c)
        if (isControlCharacter (*c))
            return "A preset name cannot contain control characters.";

    if (name.containsAnyOf (kForbiddenCharacters))
        return "A preset name cannot contain \\ / : * ? \" < > |";

    if (name.length() > kMaxNameLength || std::strlen (name.toRawUTF8()) > kMaxNameBytes)
        return "That name is too long.";

    return {};
}

std::optional<juce::File> userPresetFile (const juce::File& userFolder, const juce::String& name)
{
    if (name.isEmpty() || userPresetNameProblem (name).isNotEmpty())
        return std::nullopt;

    // Not getChildFile: it reads a leading '~' as a home folder and would leave "User".
    const juce::File file (juce::File::addTrailingSeparator (userFolder.getFullPathName()) + name + kUserPresetExtension);

    if (file.getParentDirectory() != userFolder)
        return std::nullopt;

    return file;
}

std::optional<juce::ValueTree> parseUserPreset (const juce::String& xmlText, const juce::Identifier& treeType)
{
    const auto root = parseXmlWithinNesting (xmlText);
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase (kRootTag))
        return std::nullopt;

    const auto* element = chooseParametersElement (*root, treeType);
    if (element == nullptr)
        return std::nullopt;

    auto tree = juce::ValueTree::fromXml (*element);
    if (! tree.isValid())
        return std::nullopt;

    if (tree.getType() == treeType)
        return tree;

    // A tree of another type would become the live tree's type and then the root of every
    // state the host saves, which the state restore would no longer find.
    juce::ValueTree renamed (treeType);
    renamed.copyPropertiesAndChildrenFrom (tree, nullptr);
    return renamed;
}

std::optional<juce::ValueTree> parseUserPresetData (const void* data, size_t size, const juce::Identifier& treeType)
{
    if (size > static_cast<size_t> (std::numeric_limits<int>::max()))
        return std::nullopt;

    // UTF-16 with its byte-order mark as the framework reads it; anything else as UTF-8 (after
    // its byte-order mark, if any), with what is not UTF-8 replaced.
    const auto* bytes = static_cast<const juce::uint8*> (data);
    const bool utf16 = size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (bytes)
                                     || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (bytes));
    if (utf16)
        return parseUserPreset (juce::String::createStringFromData (data, static_cast<int> (size)), treeType);

    const std::size_t bom = size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes) ? 3 : 0;
    return parseUserPreset (stringFromUntrustedUtf8 (bytes + bom, size - bom), treeType);
}

std::optional<juce::ValueTree> readUserPreset (const juce::File& file, const juce::Identifier& treeType)
{
    if (! file.existsAsFile())
        return std::nullopt;

    juce::FileInputStream in (file);
    if (! in.openedOk() || in.getTotalLength() > kMaxUserPresetBytes)
        return std::nullopt;

    // Reads one byte past the cap, so a file that grew since its length was taken is refused too.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, static_cast<ssize_t> (kMaxUserPresetBytes + 1));
    if (static_cast<juce::int64> (bytes.getSize()) > kMaxUserPresetBytes)
        return std::nullopt;

    return parseUserPresetData (bytes.getData(), bytes.getSize(), treeType);
}

juce::Result writeUserPreset (const juce::File& target, const juce::ValueTree& parameters, const juce::String& name)
{
    const auto quoted = [] (const juce::File& f) { return "\"" + f.getFullPathName() + "\""; };
    const auto folder = target.getParentDirectory();

    if (folder.createDirectory().failed() || ! folder.isDirectory())
        return juce::Result::fail ("The folder " + quoted (folder) + " could not be created.");

    auto parametersXml = parameters.createXml();
    if (parametersXml == nullptr)
        return juce::Result::fail ("There were no settings to write.");

    juce::XmlElement document (kRootTag);
    document.setAttribute ("name", name);
    document.setAttribute ("version", kVersion);
    document.addChildElement (parametersXml.release());

    // Hidden, and not "*.mrp": a leftover after a crash is never listed as a preset.
    const juce::TemporaryFile temporary (target, target.getSiblingFile ("." + target.getFileName() + ".tmp").getNonexistentSibling (false));
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return juce::Result::fail ("The folder " + quoted (folder) + " cannot be written to.");

        document.writeTo (out);
        out.flush();

        if (out.getStatus().failed())
            return juce::Result::fail ("Writing " + quoted (target) + " failed: " + out.getStatus().getErrorMessage());
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail (quoted (target) + " could not be replaced.");

    return juce::Result::ok();
}
} // namespace velvra
