#include "shell/ui/AboutDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "shell/ui/UnseenButton.h"
#include "store/ui/WindowGeometry.h"

namespace dorvane {

wxIMPLEMENT_DYNAMIC_CLASS(AboutDialog, wxDialog);

wxBEGIN_EVENT_TABLE(AboutDialog, wxDialog)
    EVT_BUTTON(wxID_CANCEL, AboutDialog::OnCancel)
wxEND_EVENT_TABLE()

AboutDialog::AboutDialog() = default;

AboutDialog::AboutDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
    Create(parent, id, caption, pos, size, style);
}

bool AboutDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
    if (!CreateDialogWindow(*this, parent, id, caption, pos, size, style)) return false;
    CreateControls();
    Centre(wxBOTH);
    return true;
}

void AboutDialog::CreateControls() {
    // So that Escape closes the dialog.
    AddUnseenButton(this, wxID_CANCEL, _("&Cancel"));

    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    mVersion = new wxStaticText(this, kVersionId, _("Dorvane"));
    mVersion->SetLabel("Dorvane 2.0 beta 3 (20051011)");
    top->Add(mVersion, 0, wxALL, 5);
    // From UTF-8 explicitly: a narrow literal would go through the C
    // locale, which drops the copyright sign and with it the whole text.
    top->Add(new wxStaticText(this, wxID_STATIC,
                              wxGetTranslation(wxString::FromUTF8("Copyright \u00a9 2005 Tarnwick. "
                                                                  "All rights reserved."))),
             0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    top->Add(new wxStaticText(this, wxID_STATIC,
                              _("Warning: this program is protected by copyright law. Copying or\n"
                                "distributing it, or any part of it, without permission is prohibited.")),
             0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    // OK, not the unseen Cancel before it, has the keyboard as the dialog
    // opens, and Enter presses it.
    auto* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    ok->SetFocus();
    top->Add(ok, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    top->Fit(this);
}

void AboutDialog::OnCancel(wxCommandEvent&) { EndDialog(wxCANCEL); }

}  // namespace dorvane
