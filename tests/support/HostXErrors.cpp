/*
 * Installs an Xlib error handler that prints each error's codes to stderr and returns, so the
 * process goes on; without X the call does nothing.
 */
#include "HostXErrors.h"

#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
 #include <X11/Xlib.h>

 #include <cstdio>

namespace velvra::test
{
namespace
{
int reportAndIgnore (Display*, XErrorEvent* error)
{
    std::fprintf (stderr, "X error ignored, as hosts do: error code %d, request %d.%d\n", int (error->error_code),
                  int (error->request_code), int (error->minor_code));
    // Xlib ignores this return value; returning at all, instead of exiting, is what keeps the
    // process running.
    return 0;
}
} // namespace

void ignoreXErrorsAsHostsDo()
{
    XSetErrorHandler (reportAndIgnore);
}
} // namespace velvra::test
#else
namespace velvra::test
{
void ignoreXErrorsAsHostsDo() {}
} // namespace velvra::test
#endif
