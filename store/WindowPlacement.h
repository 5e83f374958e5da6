#pragma once
// The arithmetic of stored window geometry, apart from any window: the text
// form "x,y,width,height,maximised" and how a stored geometry is fitted to
// the display when it is restored.
#include <wx/string.h>

namespace dorvane {

struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximised = false;
};

// "%i,%i,%i,%i,%i" with 1 or 0 for maximised.
wxString FormatWindowPlacement(const WindowPlacement& placement);

// Reads five numbers as "%i,%i,%i,%i,%i" does (signs, hexadecimal and octal
// included, text after the fifth ignored); false, and placement untouched,
// unless all five are there and each fits in 32 bits. Any fifth number other
// than 0 means maximised.
bool ParseWindowPlacement(const wxString& text, WindowPlacement& placement);

// The stored size limited to the display, the position to the display less
// that size and then to no less than 0, then the size raised to the window's
// current size (so a window larger than the stored size may reach past the
// display's edge). A negative stored size counts as 0. Worked in 64 bits, so
// no stored value can overflow.
WindowPlacement FitToDisplay(const WindowPlacement& stored, int displayWidth, int displayHeight,
                             int currentWidth, int currentHeight);

// The width a window needs so that a part of it now shown shownWidth wide
// shows contentWidth: wider by the difference, never narrower than it is,
// and no wider than the display unless it is so already.
int WidthToShowContent(int windowWidth, int shownWidth, int contentWidth, int displayWidth);

// Where a window width by height goes centred on the rectangle on (x, y,
// width and height of on; maximised is not looked at), moved into area (the
// display's) as far as it fits there: one larger than the area keeps to its
// left and top edges. The size is the one given. Worked in 64 bits.
WindowPlacement CentredOn(const WindowPlacement& on, int width, int height, const WindowPlacement& area);

}  // namespace dorvane
