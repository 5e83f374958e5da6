#include "tests/e2e/ScreenStack.h"

#include <X11/Xlib.h>

#include <algorithm>

namespace dorvane::test {

std::vector<std::string> ShownWindowsBottomUp() {
    std::vector<std::string> titles;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return titles;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            char* name = nullptr;
            if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            if (XFetchName(display, children[i], &name) && name) {
                titles.emplace_back(name);
                XFree(name);
            }
        }
        XFree(children);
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
