#pragma once
// Top-level windows at their first showing and in the frames a window
// manager puts around them. The toolkit learns the size of a frame's
// decorations only once the window is on the display and keeps what it
// learnt for the next window of the kind; moments of that go wrong under
// a window manager such as openbox. GTK, for its part, learns a window's
// text sizes only then.
#include <wx/event.h>
#include <wx/modalhook.h>

class wxTopLevelWindow;

namespace dorvane {

// At the first showing of a window of a kind the toolkit makes its X window
// 2 by 1 pixels while it waits to learn the decorations, and GTK lays the
// window out once at that size: narrower than a menu bar, shorter than a
// list's scroll bar, which GTK reports on the terminal as failed
// assertions, and the window is placed at the screen's corner. Giving the
// window the size the toolkit keeps for it first makes the X window that
// size from the start. Call it right before the first Show; it does nothing
// once the window is on the display.
void GiveSizeBeforeFirstShow(wxTopLevelWindow* window);

// When it lets a closed window go, the window manager clears the frame's
// extents, which the toolkit takes for a window without decorations: it
// keeps that for every later window of the kind, which then comes up with
// its client area a title bar too small for its controls (GTK reports that
// on the terminal), placed and stored that much off. A window stops
// following its frame once it is closed, and follows it again when shown.
void FollowFrame(wxTopLevelWindow* window, bool follow);

// The toolkit gives each new window the frame it keeps for windows of the
// kind (with a title, with a border). Another window of the kind that was
// let go while it still followed its frame leaves that kept frame empty, and
// a window made then does not know its frame: at its first showing the
// toolkit learns it and keeps the window's whole size, taking the frame off
// its client area, which comes up narrower and shorter than its sizer needs
// (GTK reports the controls it cannot fit on the terminal). Before the first
// showing this gives such a window the frame of a shown window of its kind
// that knows it: the window grows by the frame about its centre, keeping
// its client area (should the real frame differ, the toolkit grows it by the
// difference in the same way). It does nothing once the window is on the
// display or knows a frame, or when the other window is of another kind or
// knows none.
void TakeFrameOf(wxTopLevelWindow* window, wxTopLevelWindow* known);

// GTK hands a style given to a widget (the dialog font that each control
// takes from its dialog) on to the widget's text measures only when the
// window draws its first frame: until then texts measure in the desktop's
// font, and a dialog fitted to them and centred comes out too small; on the
// display the toolkit then grows it to its texts, keeping its top left
// corner, so that it comes up off the centre it was given. Before the first
// showing this brings the measures up to date and grows the window to what
// its sizer needs about the centre it has (a smallest size that was the
// size fitted before goes with it). It does nothing once the window is on
// the display, or for a window without a sizer.
void FitInOwnFonts(wxTopLevelWindow* window);

// Does all of these for every modal dialog while it lives; the frame (the
// main window's), the fitting and the size before the first showing for
// those laid out by a sizer of their own (the toolkit's native dialogs lay
// themselves out). The toolkit also keeps one size of decorations for
// windows with a title and a border, whether or not the manager draws a
// resize handle: after a dialog without one, a window with one would come
// up a handle's height off its stored size. So when a dialog closes, the
// main window's decorations are kept again.
class DialogFrames : public wxModalDialogHook {
public:
    // Registers at once; the main window outlives the hook.
    explicit DialogFrames(wxTopLevelWindow* main);

protected:
    int Enter(wxDialog* dialog) override;

private:
    void OnDialogShow(wxShowEvent& event);

    wxTopLevelWindow* mMain;
};

}  // namespace dorvane
