// Hides the plug-in folders a host scans (the user's and the system's LV2 and VST3 folders) from
// this process, so that the checks load exactly the bundle they are given whatever is installed:
// an installed Velvra with the same LV2 URI would otherwise hide the bundle from the LV2 host.
// It enters a private mount namespace and mounts an empty read-only folder over each one that
// exists and does not hold the bundle. Linux; must run before the process starts a thread.
// Returns one line for the log: what was hidden, or why nothing could be.
#pragma once

#include <string>

namespace hostcheck
{
std::string isolatePluginFolders (const std::string& bundlePath);
} // namespace hostcheck
