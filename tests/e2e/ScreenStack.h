#pragma once
// What another program sees of the screen's windows: the shown top-level
// windows in stacking order, asked of the X server over a connection of its
// own. Kept apart because the X headers' names clash with ours.
#include <string>
#include <vector>

namespace dorvane::test {

// The titles of the shown top-level windows, bottom first: in the window
// manager's stacking order, or without one the root window's own children.
std::vector<std::string> ShownWindowsBottomUp();

// Whether the window titled upper is shown above the one titled lower.
bool IsAbove(const std::string& upper, const std::string& lower);

}  // namespace dorvane::test
