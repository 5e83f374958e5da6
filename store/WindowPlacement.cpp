/*
 * Stores a window's position, size and maximised flag as five comma-separated whole numbers and
 * reads them back. It also moves and sizes windows: a stored placement is fitted to the display, a
 * window is widened to show its content, and a window is centred on another within an area. Sums
 * and differences are computed in 64 bits so that no intermediate overflows an int.
 */
#include "store/WindowPlacement.h"

#include <algorithm>
#include <cstdint>

#include "store/NumberText.h"

namespace dorvane {

wxString FormatWindowPlacement(const WindowPlacement& placement) {
    // For example, x 10, y 20, size 800 by 600, maximised, gives "10,20,800,600,1".
    return wxString::Format("%i,%i,%i,%i,%i", placement.x, placement.y, placement.width, placement.height,
                            placement.maximised ? 1 : 0);
}

bool ParseWindowPlacement(const wxString& text, WindowPlacement& placement) {
    std::int32_t values[5] = {};
    // Exactly five values are required; on failure placement is left untouched.
    if (ScanSeparatedInt32(WideView(text), L',', 5, values) != 5) return false;
    placement.x = values[0];
    placement.y = values[1];
    placement.width = values[2];
    placement.height = values[3];
    placement.maximised = values[4] != 0;
    return true;
}

WindowPlacement FitToDisplay(const WindowPlacement& stored, int displayWidth, int displayHeight,
                             int currentWidth, int currentHeight) {
    using std::int64_t;
    // The size is clamped to the display and to zero. The position is then moved so the window
    // ends inside the display, and not before its start: x 1500 and width 800 on a display 1920
    // wide gives x 1120.
    int64_t width = std::max<int64_t>(std::min<int64_t>(stored.width, displayWidth), 0);
    int64_t height = std::max<int64_t>(std::min<int64_t>(stored.height, displayHeight), 0);
    int64_t x = std::min<int64_t>(stored.x, int64_t(displayWidth) - width);
    int64_t y = std::min<int64_t>(stored.y, int64_t(displayHeight) - height);
    x = std::max<int64_t>(x, 0);
    y = std::max<int64_t>(y, 0);
    // Growing to the current size comes last, so a large current size can still reach past the
    // display.
    width = std::max<int64_t>(width, currentWidth);
    height = std::max<int64_t>(height, currentHeight);
    // Each result lies between 0 and a value that came in as an int.
    WindowPlacement placed;
    placed.x = static_cast<int>(x);
    placed.y = static_cast<int>(y);
    placed.width = static_cast<int>(width);
    placed.height = static_cast<int>(height);
    placed.maximised = stored.maximised;
    return placed;
}

int WidthToShowContent(int windowWidth, int shownWidth, int contentWidth, int displayWidth) {
    using std::int64_t;
    const int64_t missing = int64_t(contentWidth) - shownWidth;
    // Content that already fits leaves the width unchanged.
    if (missing <= 0) return windowWidth;
    // Widened by the missing amount but capped at the display width, and never narrowed: window
    // 600, shown 500, content 700 and display 1024 gives 800.
    return static_cast<int>(std::max<int64_t>(windowWidth, std::min<int64_t>(windowWidth + missing, displayWidth)));
}

WindowPlacement CentredOn(const WindowPlacement& on, int width, int height, const WindowPlacement& area) {
    using std::int64_t;
    const auto place = [](int64_t onStart, int64_t onLength, int64_t length, int64_t areaStart, int64_t areaLength) {
        // Halved as the toolkit halves when it centres, toward 0.
        int64_t start = onStart + (onLength - length) / 2;
        // The end is kept inside the area first and then the start, so a window larger than the
        // area aligns with the area's start.
        start = std::min(start, areaStart + areaLength - length);
        start = std::max(start, areaStart);
        return static_cast<int>(std::clamp<int64_t>(start, INT32_MIN, INT32_MAX));
    };
    WindowPlacement placed;
    placed.x = place(on.x, on.width, width, area.x, area.width);
    placed.y = place(on.y, on.height, height, area.y, area.height);
    placed.width = width;
    placed.height = height;
    return placed;
}

}  // namespace dorvane
