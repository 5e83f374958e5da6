#pragma once
// Where windows were and how wide their list columns were, kept across runs
// in the settings under a key that the caller names; the dialogs' shared
// font; and sizer helpers that report whether anything changed.
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "store/TextHelpers.h"  // ParseIntList

class wxDialog;
class wxListCtrl;
class wxSizer;
class wxTopLevelWindow;
class wxWindow;

namespace dorvane {

// The application name is the program's own ("Dorvane"); the settings are
// opened for each call and a write is stored at once. Null windows and
// lists are ignored.

// Writes "x,y,width,height,maximised" of the window's normal (not maximised,
// not iconized) state; a maximised or iconized window is restored first.
void SaveWindowGeometry(const wxString& appName, const wxString& key, wxTopLevelWindow* window);

// Moves and sizes the window from the stored geometry, kept on the display
// and never smaller than the window is now, then maximises it when it was.
// Nothing happens without a stored text of five numbers.
void RestoreWindowGeometry(const wxString& appName, const wxString& key, wxTopLevelWindow* window);

// The width of every column in order, joined by ",".
void SaveListColumnWidths(const wxString& appName, const wxString& key, wxListCtrl* list);

// Sets the columns to the stored widths when there is one for each column;
// otherwise sizes every column to its header.
void RestoreListColumnWidths(const wxString& appName, const wxString& key, wxListCtrl* list);

void AutosizeListColumns(wxListCtrl* list);

// 12 points, swiss family, normal style and weight: made on first use and
// kept until the toolkit shuts down; each call returns a copy.
wxFont GetDefaultUiFont();

// Creates a dialog's window as every dialog of the program is created: the
// extra styles first (command events kept from the parent, plus
// extraStyle), then the window, then the default dialog font, so that the
// controls made next take it.
bool CreateDialogWindow(wxDialog& dialog, wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                        const wxSize& size, long style, long extraStyle = 0);

// The client area of the display the window is on (the first display when
// it is on none).
wxRect DisplayAreaOf(const wxWindow* window);

// Centres a dialog on the top-level window that its parent lies in, as
// centring does on a top-level parent, and keeps it on that display: a
// question asked from a view inside the main window comes up where the main
// window's own dialogs do. Without a parent it is centred on the screen.
void CentreOnTopLevelParent(wxTopLevelWindow* window);

// Ends a dialog with result: a modal one leaves its modal loop; one that is
// shown without a loop of its own records the result and hides.
void FinishDialog(wxDialog& dialog, int result);

// For a dialog that has just been fitted to its sizer and then hidden some
// of its controls: keeps the fitted size as its smallest (the toolkit
// would otherwise shrink it to the shown controls once it is shown) and
// grows it to the size its caller asked for, so that its texts have room.
void KeepFittedSize(wxTopLevelWindow* window, const wxSize& requested);

// Shows or hides (not recursively) an item of the sizer when its shown state
// differs from show; true when it changed something. An item that is not in
// the sizer changes nothing.
bool ShowWindowIfChanged(wxSizer* sizer, wxWindow* window, bool show);
bool ShowSizerIfChanged(wxSizer* sizer, wxSizer* nested, bool show);

}  // namespace dorvane
