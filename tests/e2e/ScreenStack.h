#pragma once
// What another program sees of the screen's windows, and a window of
// another program: asked of and made on the X server over a connection of
// their own. Kept apart because the X headers' names clash with ours.
#include <string>
#include <vector>

namespace dorvane::test {

// The titles of the shown top-level windows, bottom first: in the window
// manager's stacking order, or without one the root window's own children.
std::vector<std::string> ShownWindowsBottomUp();

// Whether the window titled upper is shown above the one titled lower.
bool IsAbove(const std::string& upper, const std::string& lower);

// Where the shown top-level window with this title is on the screen, as
// the X server has it: the window's own area, without the window manager's
// frame. Empty when no such window is shown.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const ScreenRect&) const = default;
};
ScreenRect ShownWindowRect(const std::string& title);

// A shown top-level window of another program, for the user to work in
// meanwhile; it goes when the object goes.
class OtherProgramWindow {
public:
    explicit OtherProgramWindow(const std::string& title);
    ~OtherProgramWindow();
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

    // Asks the window manager to give it the keyboard, as a click on it
    // does; false when it does not have the keyboard within two seconds.
    bool TakeKeyboard();
    bool HasKeyboard() const;

private:
    void* mDisplay = nullptr;
    unsigned long mWindow = 0;
};

}  // namespace dorvane::test
