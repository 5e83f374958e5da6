/*
 * Asks the X server which top-level windows are shown, where they are and in what order, and makes
 * a window that another program would own. Each query opens its own display connection and closes
 * it before returning. StackedWindows lists the windows bottom first, and ForEachShownWindow keeps
 * only the viewable, titled ones and hands each to a callback. ShownWindowsBottomUp,
 * ShownWindowRect and IsAbove are built on that callback. OtherProgramWindow keeps one connection
 * for its whole life and waits up to about two seconds for its window to show and to take the
 * keyboard.
 */
#include "tests/e2e/ScreenStack.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <thread>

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
    // With only_if_exists set to True this gives None when no client has ever interned the atom,
    // and then only the tree query below is used.
    const Atom stacking = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", True);
    // Reads up to 4096 32-bit items from offset 0, so a longer stacking list is cut off at that
    // point.
    if (stacking != None &&
        XGetWindowProperty(display, rootWindow, stacking, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (type == XA_WINDOW && format == 32) {
            // Xlib returns format-32 property data as an array of C long, not as 32-bit integers,
            // so the data is read as unsigned long.
            const auto* listed = reinterpret_cast<const unsigned long*>(data);
            windows.assign(listed, listed + count);
        }
        XFree(data);
        // An empty list, or one of the wrong type or format, falls through to the root's children.
        if (!windows.empty()) return windows;
    }
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int childCount = 0;
    // XQueryTree lists the children in stacking order, bottommost first, which matches the order
    // of the property.
    if (XQueryTree(display, rootWindow, &root, &parent, &children, &childCount)) {
        windows.assign(children, children + childCount);
        XFree(children);
    }
    return windows;
}

// Calls seen(window, attributes, title) for each shown, titled top-level
// window, bottom first.
template <class Seen>
void ForEachShownWindow(Display* display, Seen seen) {
    for (const ::Window window : StackedWindows(display)) {
        XWindowAttributes attributes;
        char* name = nullptr;
        // Windows that are unmapped, or mapped under an unmapped parent, are skipped before their
        // name is fetched.
        if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) continue;
        // Windows without a name never reach the callback.
        if (XFetchName(display, window, &name) && name) {
            const std::string title(name);
            XFree(name);
            seen(window, attributes, title);
        }
    }
}

}  // namespace

std::vector<std::string> ShownWindowsBottomUp() {
    std::vector<std::string> titles;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return titles;
    ForEachShownWindow(display, [&](::Window, const XWindowAttributes&, const std::string& title) {
        titles.push_back(title);
    });
    XCloseDisplay(display);
    return titles;
}

ScreenRect ShownWindowRect(const std::string& title) {
    ScreenRect rect;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return rect;
    ForEachShownWindow(display, [&](::Window window, const XWindowAttributes& attributes, const std::string& name) {
        ::Window child = 0;
        // Every matching window overwrites rect. Because the walk goes bottom first, the topmost
        // window with a duplicate title is the one returned. Translating the window's own (0,0) to
        // root coordinates gives its position inside any frame.
        if (name != title ||
            !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &rect.x, &rect.y, &child))
            return;
        rect.width = attributes.width;
        rect.height = attributes.height;
    });
    XCloseDisplay(display);
    return rect;
}

bool IsAbove(const std::string& upper, const std::string& lower) {
    const std::vector<std::string> titles = ShownWindowsBottomUp();
    // Both searches start from the top, so each finds the topmost window with that title.
    const auto top = std::find(titles.rbegin(), titles.rend(), upper);
    const auto under = std::find(titles.rbegin(), titles.rend(), lower);
    // A reverse iterator nearer rbegin means higher on the screen. With titles {A, B, C} bottom
    // up, IsAbove("C", "A") compares offsets 0 and 2 and gives true. Equal titles give false.
    return top != titles.rend() && under != titles.rend() && top < under;
}

namespace {

Display* DisplayOf(void* display) { return static_cast<Display*>(display); }

// Polls the condition for about two seconds.
template <class Condition>
bool WaitFor(Condition done) {
    // This makes 200 tries 10 ms apart. The final call reports the state after the last try, even
    // when the loop ended on the count.
    for (int i = 0; i < 200 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

}  // namespace

OtherProgramWindow::OtherProgramWindow(const std::string& title) {
    Display* display = XOpenDisplay(nullptr);
    // mDisplay is set before the check, so when opening fails the destructor skips both the
    // destroy and the close.
    mDisplay = display;
    if (!display) return;
    mWindow = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 300, 200, 0, 0,
                                  WhitePixel(display, DefaultScreen(display)));
    XStoreName(display, mWindow, title.c_str());
    // InputHint with input True tells the window manager that the window accepts keyboard focus.
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(display, mWindow, &hints);
    XMapRaised(display, mWindow);
    // XSync sends the requests and waits for them to be handled. The constructor returns after the
    // wait whether or not the window became viewable.
    XSync(display, False);
    WaitFor([&] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display, mWindow, &attributes) && attributes.map_state == IsViewable;
    });
}

OtherProgramWindow::~OtherProgramWindow() {
    if (!mDisplay) return;
    // The window is destroyed before the connection that made it is closed.
    if (mWindow) XDestroyWindow(DisplayOf(mDisplay), mWindow);
    XCloseDisplay(DisplayOf(mDisplay));
}

bool OtherProgramWindow::TakeKeyboard() {
    if (!mWindow) return false;
    Display* display = DisplayOf(mDisplay);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = mWindow;
    // A _NET_ACTIVE_WINDOW client message asks the window manager to activate the window.
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager, which the window manager obeys as a user's click
    event.xclient.data.l[1] = CurrentTime;
    // The message goes to the root with the substructure masks, because the window manager
    // receives it there rather than through the window itself.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(display);
    return WaitFor([&] { return HasKeyboard(); });
}

bool OtherProgramWindow::HasKeyboard() const {
    if (!mWindow) return false;
    ::Window focus = 0;
    int revert = 0;
    // Only focus on this exact window counts; the revert mode is not used.
    XGetInputFocus(DisplayOf(mDisplay), &focus, &revert);
    return focus == mWindow;
}

}  // namespace dorvane::test
