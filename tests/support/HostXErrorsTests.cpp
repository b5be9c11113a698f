// The test program's X error handler (see HostXErrors.h): an error such as a query about a
// window that no longer exists must be reported and let the process go on, as in a host.
#include "support/HostXErrors.h"

#include <gtest/gtest.h>

#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
 #include <X11/Xlib.h>

TEST (HostXErrors, AQueryAboutAVanishedWindowDoesNotEndTheProcess)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        GTEST_SKIP() << "no X display";

    const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow (display, window);

    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    EXPECT_EQ (XQueryTree (display, window, &root, &parent, &children, &count), 0);
    XSync (display, False);
    if (children != nullptr)
        XFree (children);

    XCloseDisplay (display);
}
#endif
