/*
 * Builds the disclaimer dialog. Create makes the window through CreateDialogWindow and adds one
 * growing read-only text holding DisclaimerText. It then fits the dialog around that text and
 * centres it. The char hook sees Escape before the focused text does and closes the dialog; every
 * other key passes on unchanged.
 */
#include "shell/ui/EulaDialog.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "store/ui/WindowGeometry.h"

namespace dorvane {

wxIMPLEMENT_DYNAMIC_CLASS(EulaDialog, wxDialog);

wxBEGIN_EVENT_TABLE(EulaDialog, wxDialog)
    EVT_CHAR_HOOK(EulaDialog::OnCharHook)
wxEND_EVENT_TABLE()

EulaDialog::EulaDialog() = default;

EulaDialog::EulaDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style) {
    Create(parent, id, caption, pos, size, style);
}

bool EulaDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                        const wxSize& size, long style) {
    // When the window cannot be made, no controls are built and the caller gets false.
    if (!CreateDialogWindow(*this, parent, id, caption, pos, size, style)) return false;
    CreateControls();
    Centre(wxBOTH);
    return true;
}

wxString EulaDialog::DisclaimerText() {
    return _("DISCLAIMER\n\nBy your use of this software, you recognize and agree that this software is provided "
             "\"as-is\" without warranty of any kind. The author makes no warranties, expressed or implied, "
             "including the implied warranties of merchantability and fitness for any particular purpose, and "
             "all such warranties are expressly and specifically disclaimed. In no event will the author be "
             "liable for any damages, including direct, indirect, incidental, consequential or special damages, "
             "arising out of the use of or inability to use this software, even if the author has been advised "
             "of the possibility of such damages.");
}

void EulaDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // Large enough to show the whole text without scrolling at first.
    auto* text = new wxTextCtrl(this, kTextId, DisclaimerText(), wxDefaultPosition, wxSize(560, 230),
                                wxTE_MULTILINE | wxTE_READONLY);
    top->Add(text, 1, wxGROW | wxALL, 5);
    // The dialog is sized to the 560 by 230 text plus a 5-pixel border on each side. This happens
    // before Create calls Centre, so centring uses the final size.
    top->Fit(this);
}

void EulaDialog::OnCharHook(wxKeyEvent& event) {
    // The toolkit turns Escape into a Cancel button, which this dialog has
    // not; it ends the dialog as the close box does.
    if (event.GetKeyCode() == WXK_ESCAPE) {
        // Close sends the same close event as the close box. Returning without Skip keeps Escape
        // from reaching the text control.
        Close();
        return;
    }
    // Skip lets every other key reach the control with the focus.
    event.Skip();
}

}  // namespace dorvane
