// A bare X server (Xvfb, as the test suite runs) has no window manager, so the atoms a
// window manager creates at start-up (WM_PROTOCOLS, WM_DELETE_WINDOW, WM_STATE, ...) do
// not exist. JUCE only looks these up, then sets and reads window properties named by them
// (WM_PROTOCOLS, _NET_WM_STATE): with an atom missing, the X server refuses the request and
// Xlib ends the process.
// This creates the atoms, as any desktop already has them, and keeps a connection open
// for its lifetime so the server, which resets when its last client leaves, keeps them.
// Main thread, before JUCE (the host's or a plug-in's) opens its display. Without a
// display, or away from X11, it does nothing.
#pragma once

namespace hostcheck
{
class WindowManagerAtoms
{
public:
    WindowManagerAtoms();
    ~WindowManagerAtoms();

    WindowManagerAtoms (const WindowManagerAtoms&) = delete;
    WindowManagerAtoms& operator= (const WindowManagerAtoms&) = delete;

private:
    void* display = nullptr; // ::Display*
};
} // namespace hostcheck
