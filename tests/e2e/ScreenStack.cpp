#include "tests/e2e/ScreenStack.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace dorvane::test {

namespace {

// The top-level windows bottom first: as the window manager stacks them
// when one runs, else the root window's own children.
std::vector<::Window> StackedWindows(Display* display) {
    std::vector<::Window> windows;
    const ::Window rootWindow = DefaultRootWindow(display);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom stacking = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", True);
    if (stacking != None &&
        XGetWindowProperty(display, rootWindow, stacking, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (type == XA_WINDOW && format == 32) {
            const auto* listed = reinterpret_cast<const unsigned long*>(data);
            windows.assign(listed, listed + count);
        }
        XFree(data);
        if (!windows.empty()) return windows;
    }
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int childCount = 0;
    if (XQueryTree(display, rootWindow, &root, &parent, &children, &childCount)) {
        windows.assign(children, children + childCount);
        XFree(children);
    }
    return windows;
}

}  // namespace

std::vector<std::string> ShownWindowsBottomUp() {
    std::vector<std::string> titles;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return titles;
    for (const ::Window window : StackedWindows(display)) {
        XWindowAttributes attributes;
        char* name = nullptr;
        if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) continue;
        if (XFetchName(display, window, &name) && name) {
            titles.emplace_back(name);
            XFree(name);
        }
    }
    XCloseDisplay(display);
    return titles;
}

bool IsAbove(const std::string& upper, const std::string& lower) {
    const std::vector<std::string> titles = ShownWindowsBottomUp();
    const auto top = std::find(titles.rbegin(), titles.rend(), upper);
    const auto under = std::find(titles.rbegin(), titles.rend(), lower);
    return top != titles.rend() && under != titles.rend() && top < under;
}

}  // namespace dorvane::test
