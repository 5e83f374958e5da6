/*
 * Keeps window geometry and list column widths in the settings and holds the helpers that every
 * dialog uses. Geometry goes through WindowPlacement's text form and FitToDisplay, and column
 * widths are a comma list checked against the column count. The shared dialog font lives in one
 * static slot that GetDefaultUiFont fills on first use and a module empties at toolkit cleanup.
 * The centring and sizer helpers keep no state of their own.
 */
#include "store/ui/WindowGeometry.h"

#include <memory>

#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/module.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include "store/ConfigStore.h"
#include "store/WindowPlacement.h"

namespace dorvane {
namespace {

// A function-local static, so the slot exists from the first call; the module below is what
// empties it.
std::unique_ptr<wxFont>& DefaultFontSlot() {
    static std::unique_ptr<wxFont> font;
    return font;
}

// Lets the font go while the toolkit is still there, not after it.
class DefaultFontModule : public wxModule {
public:
    bool OnInit() override { return true; }
    void OnExit() override { DefaultFontSlot().reset(); }

private:
    wxDECLARE_DYNAMIC_CLASS(DefaultFontModule);
};

// Registering the class is what lets the toolkit find the module and run it at start-up and exit.
wxIMPLEMENT_DYNAMIC_CLASS(DefaultFontModule, wxModule);

}  // namespace

void SaveWindowGeometry(const wxString& appName, const wxString& key, wxTopLevelWindow* window) {
    if (!window) return;
    WindowPlacement placement;
    placement.maximised = window->IsMaximized();
    // The normal position and size are what a later start should get back.
    if (placement.maximised || window->IsIconized()) window->Restore();
    window->GetPosition(&placement.x, &placement.y);
    window->GetSize(&placement.width, &placement.height);
    WriteConfigString(key, FormatWindowPlacement(placement));
}

void RestoreWindowGeometry(const wxString& appName, const wxString& key, wxTopLevelWindow* window) {
    if (!window) return;
    wxString text;
    if (!ReadConfigString(key, &text)) return;
    WindowPlacement stored;
    if (!ParseWindowPlacement(text, stored)) return;
    const wxSize display = wxGetDisplaySize();
    const wxSize current = window->GetSize();
    // A stored width of 2000 on a display 1920 wide gives width 1920 at x 0; a window now 2100
    // wide then keeps 2100.
    const WindowPlacement placed = FitToDisplay(stored, display.x, display.y, current.x, current.y);
    window->Move(placed.x, placed.y);
    window->SetSize(placed.width, placed.height);
    // Maximize comes after Move and SetSize, so un-maximising returns to the normal geometry set
    // above.
    if (placed.maximised) window->Maximize();
}

void SaveListColumnWidths(const wxString& appName, const wxString& key, wxListCtrl* list) {
    if (!list) return;
    wxString text;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        if (column > 0) text << ',';
        text << wxString::Format("%i", list->GetColumnWidth(column));
    }
    WriteConfigString(key, text);
}

void RestoreListColumnWidths(const wxString& appName, const wxString& key, wxListCtrl* list) {
    if (!list) return;
    wxString text;
    if (!ReadConfigString(key, &text)) {
        AutosizeListColumns(list);
        return;
    }
    const std::vector<int> widths = ParseIntList(text);
    // Any count mismatch, such as after columns are added or removed, falls back to autosizing
    // rather than applying only some of the widths.
    if (static_cast<int>(widths.size()) != list->GetColumnCount()) {
        AutosizeListColumns(list);
        return;
    }
    for (int column = 0; column < list->GetColumnCount(); ++column) list->SetColumnWidth(column, widths[column]);
}

void AutosizeListColumns(wxListCtrl* list) {
    if (!list) return;
    for (int column = 0; column < list->GetColumnCount(); ++column)
        list->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
}

wxFont GetDefaultUiFont() {
    std::unique_ptr<wxFont>& font = DefaultFontSlot();
    if (!font)
        font = std::make_unique<wxFont>(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                                        wxString(), wxFONTENCODING_DEFAULT);
    return *font;
}

bool CreateDialogWindow(wxDialog& dialog, wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                        const wxSize& size, long style, long extraStyle) {
    dialog.SetExtraStyle(dialog.GetExtraStyle() | wxWS_EX_BLOCK_EVENTS | extraStyle);
    // The qualified call runs wxDialog's own Create even when the dialog's class declares a Create
    // of its own.
    if (!dialog.wxDialog::Create(parent, id, caption, pos, size, style)) return false;
    dialog.SetFont(GetDefaultUiFont());
    return true;
}

wxRect DisplayAreaOf(const wxWindow* window) {
    const int display = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

void CentreOnTopLevelParent(wxTopLevelWindow* window) {
    if (!window) return;
    wxWindow* parent = window->GetParent();
    const wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr;
    // With no parent, or a parent that is itself top-level, plain centring already does the job.
    if (!top || top == parent) {
        window->Centre(wxBOTH);
        return;
    }
    const wxRect on = top->GetScreenRect();
    const wxRect area = DisplayAreaOf(top);
    // A top window at (100, 100), 800 by 600, and a dialog 400 by 200 give (300, 300) when that
    // lies inside the area.
    const WindowPlacement placed = CentredOn({on.x, on.y, on.width, on.height, false}, window->GetSize().x,
                                             window->GetSize().y, {area.x, area.y, area.width, area.height, false});
    window->Move(placed.x, placed.y);
}

void FinishDialog(wxDialog& dialog, int result) {
    // EndModal is valid only inside a modal loop, hence the two branches.
    if (dialog.IsModal()) {
        dialog.EndModal(result);
    } else {
        dialog.SetReturnCode(result);
        dialog.Hide();
    }
}

void KeepFittedSize(wxTopLevelWindow* window, const wxSize& requested) {
    if (!window) return;
    const wxSize fitted = window->GetSize();
    window->SetMinSize(fitted);
    wxSize size = fitted;
    // IncTo grows each side on its own: fitted 300 by 400 and requested 500 by 200 give 500 by
    // 400.
    size.IncTo(requested);
    window->SetSize(size);
}

bool ShowWindowIfChanged(wxSizer* sizer, wxWindow* window, bool show) {
    // GetItem looks only at this sizer's own items, so a window inside a nested sizer counts as
    // absent.
    if (!sizer || !window || !sizer->GetItem(window)) return false;
    if (sizer->IsShown(window) == show) return false;
    sizer->Show(window, show, false);
    return true;
}

bool ShowSizerIfChanged(wxSizer* sizer, wxSizer* nested, bool show) {
    if (!sizer || !nested || !sizer->GetItem(nested)) return false;
    if (sizer->IsShown(nested) == show) return false;
    sizer->Show(nested, show, false);
    return true;
}

}  // namespace dorvane
