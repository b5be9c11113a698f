/*
 * Loads a bundle as a DAW does: formatFor picks the registered format that accepts the path, that
 * format's findAllTypesForFile scans the bundle, and exactly one description must come back before
 * createPluginInstance builds the instance. When an LV2 scan finds nothing, findHiddenLv2 searches
 * the format's default folders for other bundles whose manifest declares the same URI, loading a
 * byte-identical copy by URI and failing with the copy's path when it differs. Each stage logs one
 * check and returns null at the first failure.
 */
#include "PluginLoading.h"

namespace hostcheck
{
namespace
{
// An LV2 description counts as identified only when its fileOrIdentifier equals this URI.
const juce::String kLv2Uri { VELVRA_LV2_URI };

juce::AudioPluginFormat* formatFor (juce::AudioPluginFormatManager& formats, const juce::File& bundle)
{
    // Returns the first match in registration order, so a path both formats accept goes to VST3,
    // which addHostedFormats adds first; null when neither accepts it.
    for (auto* format : formats.getFormats())
        if (format->fileMightContainThisPluginType (bundle.getFullPathName()))
            return format;

    return nullptr;
}

// Bundles in the format's default folders, other than `bundle`, whose manifest declares `uri`.
juce::Array<juce::File> installedCopies (juce::AudioPluginFormat& format, const juce::File& bundle, const juce::String& uri)
{
    juce::Array<juce::File> copies;
    const auto folders = format.getDefaultLocationsToSearch();

    // Only direct children of each folder whose name ends in .lv2 are examined; the URI is matched
    // with its angle brackets, so a longer URI that merely starts with it does not count.
    for (int i = 0; i < folders.getNumPaths(); ++i)
        for (const auto& candidate : folders[i].findChildFiles (juce::File::findDirectories, false, "*.lv2"))
            if (candidate != bundle
                && candidate.getChildFile ("manifest.ttl").loadFileAsString().contains ("<" + uri + ">"))
                copies.add (candidate);

    return copies;
}

bool identicalBundles (const juce::File& a, const juce::File& b)
{
    // Equal file counts, then each file of `a` against the file at the same relative path in `b`,
    // so same-sized bundles with different file names also differ.
    const auto filesA = a.findChildFiles (juce::File::findFiles, true);
    if (filesA.size() != b.findChildFiles (juce::File::findFiles, true).size())
        return false;

    for (const auto& file : filesA)
        if (! file.hasIdenticalContentTo (b.getChildFile (file.getRelativePathFrom (a))))
            return false;

    return true;
}

// An LV2 bundle hidden by an installed copy is not found by its path. An identical copy
// is the same plug-in and is looked up by URI instead; the returned text says what was
// loaded, or why nothing was.
juce::String findHiddenLv2 (juce::AudioPluginFormat& format, const juce::File& bundle,
                            juce::OwnedArray<juce::PluginDescription>& found)
{
    // The first copy decides: both branches return, and no copy at all falls through to the last
    // message.
    for (const auto& copy : installedCopies (format, bundle, kLv2Uri))
    {
        if (! identicalBundles (bundle, copy))
            return "the installed " + copy.getFullPathName() + " declares the same URI, differs from "
                   "this bundle and hides it from LV2 hosts: reinstall or remove it";

        // `found` can still stay empty here, and the caller then fails "description" with this
        // note as its detail.
        format.findAllTypesForFile (found, kLv2Uri);
        return "loaded the identical installed copy " + copy.getFullPathName();
    }

    return "no plug-in found in the bundle";
}

juce::String describe (const juce::PluginDescription& d)
{
    return d.pluginFormatName + " \"" + d.name + "\" by " + d.manufacturerName + ", " + d.fileOrIdentifier;
}
} // namespace

void addHostedFormats (juce::AudioPluginFormatManager& formats)
{
    formats.addFormat (new juce::VST3PluginFormat());
    formats.addFormat (new juce::LV2PluginFormat());
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::AudioPluginFormatManager& formats, const juce::File& bundle,
                                                       double sampleRate, int blockSize, CheckLog& log)
{
    auto* format = formatFor (formats, bundle);
    // A file that is not a directory fails even when a format accepts its name.
    if (! log.expect (format != nullptr && bundle.isDirectory(), "bundle",
                      bundle.getFullPathName() + (format != nullptr ? " (" + format->getName() + ")" : " (not a VST3 or LV2 bundle)")))
        return nullptr;

    juce::OwnedArray<juce::PluginDescription> found;
    format->findAllTypesForFile (found, bundle.getFullPathName());

    const bool isLv2 = format->getName() == juce::LV2PluginFormat::getFormatName();
    juce::String note;
    // Only LV2 gets the search for a hiding copy; an empty VST3 scan is reported just as "0
    // plug-ins found".
    if (found.isEmpty() && isLv2)
        note = findHiddenLv2 (*format, bundle, found);

    const bool foundOne = found.size() == 1;
    // One VST3 description is enough; an LV2 one must also carry the expected URI, so a lone
    // plug-in with another URI fails.
    const bool identified = foundOne && (! isLv2 || found[0]->fileOrIdentifier == kLv2Uri);
    juce::StringArray detail;
    if (foundOne)
        detail.add (describe (*found[0]) + (identified ? "" : " (expected URI " + kLv2Uri + ")"));
    else if (note.isEmpty())
        detail.add (juce::String (found.size()) + " plug-ins found");
    // The note is kept beside the description, e.g. "LV2 ...; loaded the identical installed copy
    // ...", and dropped when empty.
    detail.add (note);
    detail.removeEmptyStrings();

    if (! log.expect (identified, "description", detail.joinIntoString ("; ")))
        return nullptr;

    juce::String error;
    // found[0] exists here because `identified` requires exactly one description.
    auto instance = formats.createPluginInstance (*found[0], sampleRate, blockSize, error);
    log.expect (instance != nullptr, "instance", instance != nullptr ? "created on the message thread" : error);
    return instance;
}
} // namespace hostcheck
