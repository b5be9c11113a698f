#include "PluginFolderIsolation.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#if defined(__linux__)
    #include <sched.h>
    #include <sys/mount.h>
    #include <unistd.h>
#endif

namespace hostcheck
{
namespace
{
#if defined(__linux__)
bool writeText (const char* path, const std::string& text)
{
    std::ofstream out (path);
    out << text;
    return static_cast<bool> (out.flush());
}

// A mount namespace of our own: directly when privileged, else inside a user namespace of our
// own where this user is root (where the system allows unprivileged user namespaces).
bool enterPrivateMountNamespace()
{
    if (unshare (CLONE_NEWNS) != 0)
    {
        const auto uid = std::to_string (getuid()), gid = std::to_string (getgid());
        if (unshare (CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        writeText ("/proc/self/setgroups", "deny");
        if (! writeText ("/proc/self/uid_map", "0 " + uid + " 1") || ! writeText ("/proc/self/gid_map", "0 " + gid + " 1"))
            return false;
    }
    // Mounts made here must not reach the rest of the system.
    return mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}
#endif
} // namespace

std::string isolatePluginFolders (const std::string& bundlePath)
{
#if defined(__linux__)
    namespace fs = std::filesystem;
    std::vector<fs::path> folders { "/usr/lib/lv2", "/usr/local/lib/lv2", "/usr/lib64/lv2", "/usr/local/lib64/lv2",
                                    "/usr/lib/vst3", "/usr/local/lib/vst3" };
    if (const char* home = std::getenv ("HOME"); home != nullptr && *home != '\0')
    {
        folders.insert (folders.begin(), fs::path (home) / ".vst3");
        folders.insert (folders.begin(), fs::path (home) / ".lv2");
    }

    std::error_code error;
    const auto bundle = fs::weakly_canonical (fs::absolute (bundlePath, error), error).string();

    if (! enterPrivateMountNamespace())
        return "plug-in folders not hidden (this system allows no private mount namespace): an installed copy may hide the bundle";

    std::string hidden;
    for (const auto& folder : folders)
    {
        const auto canonical = fs::weakly_canonical (folder, error).string();
        if (! fs::is_directory (folder, error) || bundle.rfind (canonical + "/", 0) == 0)
            continue; // missing, or holding the bundle under check
        if (mount ("velvra-hostcheck", folder.c_str(), "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV, "size=4k") == 0)
            hidden += (hidden.empty() ? "" : ", ") + folder.string();
    }
    return "plug-in folders hidden from this check: " + (hidden.empty() ? std::string ("none present") : hidden);
#else
    (void) bundlePath;
    return "plug-in folders not hidden on this system";
#endif
}
} // namespace hostcheck
