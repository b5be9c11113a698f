/*
 * Creates the window manager atoms on the default X display on X11 platforms and keeps that
 * connection open until destruction. On other platforms, construction and destruction do nothing.
 */
#include "WindowManagerAtoms.h"

#include <initializer_list>

#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
 #include <X11/Xlib.h>
 #define VELVRA_HOST_X11 1
#endif

namespace hostcheck
{
#if VELVRA_HOST_X11
WindowManagerAtoms::WindowManagerAtoms()
{
    auto* x = XOpenDisplay (nullptr);
    if (x == nullptr)
        return;

    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        XInternAtom (x, name, False);

    XSync (x, False);
    // This is set only after the atoms exist, so a failed open leaves it null and the destructor
    // skips XCloseDisplay.
    display = x;
}

WindowManagerAtoms::~WindowManagerAtoms()
{
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}
#else
WindowManagerAtoms::WindowManagerAtoms() = default;
WindowManagerAtoms::~WindowManagerAtoms() = default;
#endif
} // namespace hostcheck
