/*
 * Builds a modal dialog that asks where the database file should live. Two radio buttons in one
 * group choose between the default folder and another one. Choosing the other folder enables a
 * panel holding a path field and a Browse button. The event table sends the radio buttons to
 * handlers that switch that panel on or off, Browse to a directory chooser that fills the field,
 * and OK and Cancel to the end of the modal run. After the run, GetDirectory reads the radio state
 * and the field to report the choice.
 */
#include "shell/ui/MoveDatabaseDialog.h"

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "store/ui/DefaultButton.h"
#include "store/ui/WindowGeometry.h"

namespace dorvane {

// Lets the toolkit make the dialog from its class name; that path uses the default constructor and
// leaves creation to Create.
wxIMPLEMENT_DYNAMIC_CLASS(MoveDatabaseDialog, wxDialog);

wxBEGIN_EVENT_TABLE(MoveDatabaseDialog, wxDialog)
    EVT_RADIOBUTTON(MoveDatabaseDialog::kDefaultFolderId, MoveDatabaseDialog::OnRadioDisable)
    EVT_RADIOBUTTON(MoveDatabaseDialog::kOtherFolderId, MoveDatabaseDialog::OnRadioEnable)
    EVT_BUTTON(MoveDatabaseDialog::kBrowseId, MoveDatabaseDialog::OnBrowse)
    EVT_BUTTON(wxID_OK, MoveDatabaseDialog::OnOK)
    EVT_BUTTON(wxID_CANCEL, MoveDatabaseDialog::OnCancel)
wxEND_EVENT_TABLE()

MoveDatabaseDialog::MoveDatabaseDialog() = default;

MoveDatabaseDialog::MoveDatabaseDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                       const wxSize& size, long style) {
    // The default constructor makes no window, so this one finishes creation by calling Create
    // itself.
    Create(parent, id, caption, pos, size, style);
}

bool MoveDatabaseDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                const wxSize& size, long style) {
    // If the window cannot be made, no controls are added and false goes back.
    if (!CreateDialogWindow(*this, parent, id, caption, pos, size, style)) return false;
    CreateControls();
    // Fit has to come after CreateControls, which sets the sizer. SetSizeHints then makes the
    // fitted size the smallest one the user can shrink the dialog to.
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void MoveDatabaseDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    top->Add(new wxStaticText(this, wxID_STATIC, _("Keep the database file in:")), 0, wxALL, 5);
    // wxRB_GROUP starts a group that the next radio button joins, so the two buttons exclude each
    // other.
    top->Add(new wxRadioButton(this, kDefaultFolderId, _("the &default folder"), wxDefaultPosition, wxDefaultSize,
                               wxRB_GROUP),
             0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    mOtherFolder = new wxRadioButton(this, kOtherFolderId, _("this &folder:"));
    top->Add(mOtherFolder, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    // The path and its Browse button go on and off together.
    auto* switched = new wxPanel(this, kSwitchedId);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    switched->SetSizer(row);
    // The width of 320 is only a starting width. Proportion 1 in the row lets the field take any
    // extra width the panel gets.
    mPath = new wxTextCtrl(switched, kPathId, wxString(), wxDefaultPosition, wxSize(320, -1));
    row->Add(mPath, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(new wxButton(switched, kBrowseId, _("&Browse...")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    // wxEXPAND stretches the panel to the dialog's width, and the path field grows with it.
    top->Add(switched, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    mSwitched = switched;
    // Starts disabled, matching the default folder choice. Only OnRadioEnable turns the panel on.
    mSwitched->Enable(false);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    auto* ok = new wxButton(this, wxID_OK, _("&OK"));
    buttons->Add(ok, 0);
    MakeDefaultButton(this, ok);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxLEFT, 5);
}

wxString MoveDatabaseDialog::GetDirectory() const {
    // Empty when the default folder is chosen, when no controls were made, or when the field is
    // empty. Otherwise the field's text comes back exactly as typed.
    return mOtherFolder && mOtherFolder->GetValue() ? mPath->GetValue() : wxString();
}

void MoveDatabaseDialog::OnRadioDisable(wxCommandEvent&) {
    // The null check covers a dialog made with the default constructor whose Create has not run.
    if (mSwitched) mSwitched->Enable(false);
}

void MoveDatabaseDialog::OnRadioEnable(wxCommandEvent&) {
    if (mSwitched) mSwitched->Enable(true);
}

void MoveDatabaseDialog::OnBrowse(wxCommandEvent&) {
    if (!mPath) return;
    wxDirDialog chooser(this);
    // Starts the chooser at the field's text. If the user cancels, the field keeps its value.
    chooser.SetPath(mPath->GetValue());
    if (chooser.ShowModal() == wxID_OK) mPath->SetValue(chooser.GetPath());
}

void MoveDatabaseDialog::OnOK(wxCommandEvent&) { EndDialog(wxOK); }

void MoveDatabaseDialog::OnCancel(wxCommandEvent&) { EndDialog(wxCANCEL); }

}  // namespace dorvane
