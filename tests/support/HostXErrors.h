// What a host does about X errors, for the test programs that stand in for one. The framework
// installs an X error handler only in a standalone application, so in a plug-in host (or a
// test program) Xlib's default handler ends the whole process at the first error, such as a
// window the framework asks about just after the server destroyed it (BadWindow on QueryTree)
// or a window configured to a zero size (BadValue on ConfigureWindow). Hosts install a handler
// of their own that lets the process go on; this one does the same and says what it ignored on
// stderr. Call it at the start of main, before any window exists. Main thread.
#pragma once

namespace velvra::test
{
void ignoreXErrorsAsHostsDo();
} // namespace velvra::test
