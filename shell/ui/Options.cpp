/*
 * Only the dynamic class and an event table, whose OK and Cancel buttons end the modal run with
 * their own identifiers.
 */
#include "shell/ui/Options.h"

namespace dorvane {

wxIMPLEMENT_DYNAMIC_CLASS(Options, wxDialog);

wxBEGIN_EVENT_TABLE(Options, wxDialog)
    EVT_BUTTON(wxID_OK, Options::OnOK)
    EVT_BUTTON(wxID_CANCEL, Options::OnCancel)
wxEND_EVENT_TABLE()

Options::Options() = default;

void Options::OnOK(wxCommandEvent&) { EndDialog(wxID_OK); }

void Options::OnCancel(wxCommandEvent&) { EndDialog(wxID_CANCEL); }

}  // namespace dorvane
