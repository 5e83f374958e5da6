#pragma once
// The first showing of a top-level window under a window manager.
#include <wx/modalhook.h>

class wxTopLevelWindow;

namespace dorvane {

// At the first showing of the first window of each kind the toolkit makes
// its X window 2 by 1 pixels while it waits to learn the size of the
// frame's decorations, and GTK lays the window out once at that size:
// narrower than a menu bar, shorter than a list's scroll bar, which GTK
// reports on the terminal as failed assertions. Giving the window its own
// size first makes the X window that size from the start. Call it right
// before the first Show; it does nothing once the window is on the display.
void GiveSizeBeforeFirstShow(wxTopLevelWindow* window);

// Does that for every modal dialog laid out by a sizer of its own (the
// toolkit's native dialogs lay themselves out), while it lives.
class SizeDialogsBeforeShow : public wxModalDialogHook {
public:
    SizeDialogsBeforeShow() { Register(); }

protected:
    int Enter(wxDialog* dialog) override;
};

}  // namespace dorvane
